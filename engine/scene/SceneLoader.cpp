#include "engine/scene/SceneLoader.h"

#include <fmt/format.h>
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"

namespace ec {
namespace {

// Paths in a file name objects from the file's own top level; an included
// template is a file of its own, so its components resolve inside it first.
struct Scope {
    GameObject* root = nullptr;  // null: the file's top level
    std::string rootName;        // the template's own name for its root
    std::string file;
    bool awaitingRoot = false;  // the next object made is the root
};

struct Build {
    std::shared_ptr<const nlohmann::json> doc;
    std::string file;
    std::vector<GameObject*> tops;
    std::vector<std::pair<Component*, const nlohmann::json*>> components;
    std::vector<std::string> paths;  // object path per component, for messages
    std::vector<Scope> scopes;       // scope per component
    Scope scope;                     // the scope being built
    int includeDepth = 0;
};

constexpr int kMaxIncludeDepth = 16;

[[noreturn]] void Bad(const Build& b, const std::string& object, const std::string& field, const std::string& what) {
    throw DataError(fmt::format("{}: object '{}': field '{}' {}", b.file, object, field, what));
}

glm::vec3 Vec3(const Build& b, const nlohmann::json& j, const char* key, glm::vec3 def, const std::string& path) {
    auto it = j.find(key);
    if (it == j.end()) return def;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number())
        Bad(b, path, key, "should be an array of three numbers");
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

GameObject& BuildObject(const nlohmann::json& j, Transform* parent, Build& b, const std::string& parentPath);

// {"template": "Ear Levels/Level 01", "name": ..., "active": ..., "position": ...}:
// the template's object tree, with the entry's own keys laid over its root.
GameObject& BuildIncluded(const nlohmann::json& j, Transform* parent, Build& b, const std::string& parentPath) {
    const std::string where = parentPath.empty() ? j.value("name", std::string("?")) : parentPath + "/" + j.value("name", std::string("?"));
    if (!j["template"].is_string()) Bad(b, where, "template", "should be a resource path");
    const std::string path = j["template"].get<std::string>();
    if (b.includeDepth >= kMaxIncludeDepth) Bad(b, where, "template", "includes templates too deeply (a cycle?)");
    auto tmpl = Resources::LoadTemplate(path);
    if (!tmpl) Bad(b, where, "template", "names a template that could not be read: '" + path + "'");
    nlohmann::json merged = tmpl->Json();
    for (auto& [k, v] : j.items()) {
        if (k == "template") continue;
        if (k == "children") {
            for (auto& c : v) merged["children"].push_back(c);
        } else if (k == "components") {
            for (auto& c : v) merged["components"].push_back(c);
        } else {
            merged[k] = v;
        }
    }
    // Keep the merged tree alive with the objects made from it.
    auto holder = std::make_shared<nlohmann::json>(std::move(merged));
    const Scope outer = b.scope;
    const std::string outerFile = b.file;
    auto outerDoc = b.doc;
    b.scope = Scope{nullptr, tmpl->Name(), tmpl->File(), true};
    b.file = tmpl->File();
    b.doc = holder;
    b.includeDepth++;
    GameObject& obj = BuildObject(*holder, parent, b, parentPath);
    b.includeDepth--;
    b.scope = outer;
    b.file = outerFile;
    b.doc = outerDoc;
    return obj;
}

GameObject& BuildObject(const nlohmann::json& j, Transform* parent, Build& b, const std::string& parentPath) {
    if (!j.is_object()) Bad(b, parentPath, "children", "should hold objects");
    if (j.contains("template")) return BuildIncluded(j, parent, b, parentPath);
    std::string name = "GameObject";
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string()) Bad(b, parentPath + "/?", "name", "should be a string");
        name = it->get<std::string>();
    }
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    GameObject& obj = TheWorld().CreateObject(name, parent);
    if (!parent) b.tops.push_back(&obj);  // a top-level object of the file, included or not
    if (b.scope.awaitingRoot) {
        b.scope.root = &obj;
        b.scope.awaitingRoot = false;
    }
    obj.SetSource(std::make_shared<ObjectTemplate>(b.doc, &j, b.file));

    if (auto it = j.find("tag"); it != j.end()) {
        if (!it->is_string()) Bad(b, path, "tag", "should be a string");
        obj.SetTag(it->get<std::string>());
    }
    if (auto it = j.find("layer"); it != j.end()) {
        if (it->is_number_integer()) obj.SetLayer(it->get<int>());
        else if (it->is_string()) {
            auto l = Layers::IndexOf(it->get<std::string>());
            if (!l) Bad(b, path, "layer", "names an unknown layer '" + it->get<std::string>() + "'");
            obj.SetLayer(*l);
        } else Bad(b, path, "layer", "should be a layer name or number");
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (!it->is_boolean()) Bad(b, path, "active", "should be a boolean");
        obj.SetActive(it->get<bool>());
    }
    Transform& t = obj.transform();
    t.SetLocalPosition(Vec3(b, j, "position", {0, 0, 0}, path));
    t.SetLocalEulerAngles(Vec3(b, j, "rotation", {0, 0, 0}, path));
    t.SetLocalScale(Vec3(b, j, "scale", {1, 1, 1}, path));

    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) Bad(b, path, "components", "should be an array");
        for (const auto& cj : *it) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                Bad(b, path, "components", "should hold objects with a \"type\" name");
            const std::string type = cj["type"].get<std::string>();
            auto c = ComponentRegistry::Make(type);
            if (!c) Bad(b, path, "components", "names an unknown component type '" + type + "'");
            if (auto en = cj.find("enabled"); en != cj.end()) {
                if (!en->is_boolean()) Bad(b, path, type + ".enabled", "should be a boolean");
                c->SetEnabled(en->get<bool>());
            }
            Component& ref = obj.Attach(std::move(c), true);
            b.components.emplace_back(&ref, &cj);
            b.paths.push_back(path);
            b.scopes.push_back(b.scope);
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) Bad(b, path, "children", "should be an array");
        for (const auto& cj : *it) BuildObject(cj, &t, b, path);
    }
    return obj;
}

GameObject* Resolve(const Build& b, const Scope& scope, std::string_view path) {
    const auto slash = path.find('/');
    const std::string_view top = path.substr(0, slash);
    if (scope.root && top == scope.rootName) {
        if (slash == std::string_view::npos) return scope.root;
        if (Transform* t = scope.root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        return nullptr;
    }
    for (GameObject* o : b.tops) {
        if (o->Name() != top) continue;
        if (slash == std::string_view::npos) return o;
        if (Transform* t = o->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    // A copy may point at objects of the scene it is copied into.
    for (GameObject* r : TheWorld().Roots(TheWorld().ActiveScene())) {
        if (r->Name() != top) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

// Reads every field; on a failure discards every object of the build.
void ReadAndWake(Build& b) {
    World::BuildGuard guard;
    try {
        for (std::size_t i = 0; i < b.components.size(); ++i) {
            auto [c, j] = b.components[i];
            const Scope& scope = b.scopes[i];
            Fields f(*j, scope.file.empty() ? b.file : scope.file, b.paths[i],
                     [&b, &scope](std::string_view p) { return Resolve(b, scope, p); });
            c->Read(f);
        }
    } catch (...) {
        for (GameObject* o : b.tops) TheWorld().RequestDestroy(*o);
        TheWorld().FlushDestroyed();
        throw;
    }
    guard.Release();
    for (GameObject* o : b.tops) TheWorld().RefreshActivation(*o);
}

}  // namespace

void SceneLoader::LoadScene(std::shared_ptr<const nlohmann::json> doc, const std::string& file, int sceneHandle) {
    Build b;
    b.doc = doc;
    b.file = file;
    const auto& objects = (*doc)["objects"];
    const int previous = TheWorld().ActiveScene();
    TheWorld().SetActiveScene(sceneHandle);
    try {
        World::BuildGuard guard;
        if (!objects.is_array()) Bad(b, "", "objects", "should be an array");
        for (const auto& oj : objects) BuildObject(oj, nullptr, b, "");
    } catch (...) {
        for (GameObject* o : b.tops) TheWorld().RequestDestroy(*o);
        TheWorld().FlushDestroyed();
        TheWorld().SetActiveScene(previous);
        throw;
    }
    ReadAndWake(b);
}

GameObject& SceneLoader::Instantiate(const ObjectTemplate& tmpl, Transform* parent, const glm::vec3* position,
                                     const glm::quat* rotation) {
    Build b;
    b.doc = tmpl.Document();
    b.file = tmpl.File();
    GameObject* root = nullptr;
    try {
        World::BuildGuard guard;
        root = &BuildObject(tmpl.Json(), nullptr, b, "");
        // Place before any hook runs, so Awake sees the final pose.
        if (position) root->transform().SetLocalPosition(*position);
        if (rotation) root->transform().SetLocalRotation(*rotation);
        if (parent) root->transform().SetParent(parent, position != nullptr || rotation != nullptr);
    } catch (...) {
        for (GameObject* o : b.tops) TheWorld().RequestDestroy(*o);
        TheWorld().FlushDestroyed();
        throw;
    }
    ReadAndWake(b);
    return *root;
}

}  // namespace ec
