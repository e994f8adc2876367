// Builds objects from data: scene files and template objects.
// Object format (see docs/data-formats.md):
//   {"name": "Camera", "tag": "MainCamera", "layer": "Default", "active": true,
//    "position": [0,1,-5], "rotation": [10,0,0], "scale": [1,1,1],
//    "components": [{"type": "CameraEarLocationController", "flyDuration": 2}],
//    "children": [ ... ]}
// Loading is all-or-nothing: every object is made and every field read before
// any hook runs; bad data throws DataError naming file, object and field, and
// nothing of the load is left behind.
//
// An object that starts inactive with "deferChildren": true has its children
// made and read the first time it is active in the hierarchy, just before its
// own hooks run: a scene with many groups hidden at first (the levels not on
// show) loads only what it shows. Until then the object has no children. Bad
// data in them is then logged, naming file, object and field, and the object
// stays without children. Such an include whose template cannot be read does
// not fail the load: it is made from the entry's own keys, and its build fails.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Ref.h"

namespace ec {

class Component;
class GameObject;
class Transform;

// What building an object's deferred children needs from the load that made it.
struct DeferredChildren {
    std::shared_ptr<const nlohmann::json> doc;
    const nlohmann::json* children = nullptr;  // the array, inside doc
    std::shared_ptr<const std::string> file;   // where they were written, for messages
    std::string path;                          // the object's path, for messages
    // Children and components an include entry added: named in the including file.
    std::map<const nlohmann::json*, std::shared_ptr<const std::string>> addedFrom;
    // Where their paths resolve: the template they are in, then the load's top objects.
    Ref<GameObject> scopeRoot;
    std::string scopeRootName;
    std::shared_ptr<const std::vector<Ref<GameObject>>> tops;
    int includeDepth = 0;
    int objectDepth = 0;
    std::uint64_t order = 0;  // their place in the dispatch order (World::ReserveOrder)
    // Set when the object's own template could not be read: its build fails with this line.
    std::string failure;
};

class SceneLoader {
public:
    // Makes every top-level object of a scene document in the given scene.
    static void LoadScene(std::shared_ptr<const nlohmann::json> doc, const std::string& file, int sceneHandle);
    // Builds a scene document as LoadScene does, hands each component to
    // `each`, then throws it all away, with no hook run: what its loads reuse
    // (parsed templates, merged includes, made meshes) is then made. Deferred
    // children stay unbuilt: a level's few elements are cheap at its showing.
    // Throws DataError as LoadScene does.
    static void Prepare(std::shared_ptr<const nlohmann::json> doc, const std::string& file, int sceneHandle,
                        const std::function<void(Component&)>& each);
    static GameObject& Instantiate(const ObjectTemplate& tmpl, Transform* parent, const glm::vec3* position,
                                   const glm::quat* rotation);
    // Makes and reads the children an object's load left for its first
    // activation; the caller then runs their hooks (an inactive object's wait
    // for its activation). False when their data is bad: the error is logged
    // and the object stays without children. True when none were left.
    static bool BuildDeferredChildren(GameObject& obj);
};

}  // namespace ec
