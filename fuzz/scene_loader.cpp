// Scenes and templates: the input is read as a scene file and, when that
// fails to be one, as a template object. Its includes name the shipped
// templates. Every top-level object is made inactive first, so that only the
// loader and the components' field reading run, not the game's hooks.
#include <string>
#include "engine/core/JsonParse.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "fuzz/FuzzSupport.h"

using namespace ec;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run();
    std::string error;
    auto parsed = ParseJson(fuzz::Text(data, size), error, true);
    if (!parsed) return 0;
    auto doc = std::make_shared<nlohmann::json>(std::move(*parsed));
    if (doc->is_object() && doc->contains("objects") && (*doc)["objects"].is_array()) {
        for (auto& o : (*doc)["objects"])
            if (o.is_object()) o["active"] = false;
        try {
            SceneLoader::LoadScene(doc, "fuzz.json", 0);
        } catch (const DataError&) {
        }
        TheWorld().DestroyScene(0);
    } else if (doc->is_object()) {
        (*doc)["active"] = false;
        const ObjectTemplate tmpl(doc, doc.get(), "fuzz.json");
        try {
            GameObject& o = GameObject::Instantiate(tmpl);
            TheWorld().RequestDestroy(o);
        } catch (const DataError&) {
        }
        TheWorld().FlushDestroyed();
    }
    return 0;
}
