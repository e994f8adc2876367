// Builds objects from data: scene files and template objects.
// Object format (see docs/data-formats.md):
//   {"name": "Camera", "tag": "MainCamera", "layer": "Default", "active": true,
//    "position": [0,1,-5], "rotation": [10,0,0], "scale": [1,1,1],
//    "components": [{"type": "CameraEarLocationController", "flyDuration": 2}],
//    "children": [ ... ]}
// Loading is all-or-nothing: every object is made and every field read before
// any hook runs; bad data throws DataError naming file, object and field, and
// nothing of the load is left behind.
#pragma once
#include <memory>
#include <string>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include "engine/scene/ObjectTemplate.h"

namespace ec {

class GameObject;
class Transform;

class SceneLoader {
public:
    // Makes every top-level object of a scene document in the given scene.
    static void LoadScene(std::shared_ptr<const nlohmann::json> doc, const std::string& file, int sceneHandle);
    static GameObject& Instantiate(const ObjectTemplate& tmpl, Transform* parent, const glm::vec3* position,
                                   const glm::quat* rotation);
};

}  // namespace ec
