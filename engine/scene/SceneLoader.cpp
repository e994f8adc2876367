#include "engine/scene/SceneLoader.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <fmt/format.h>
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/scene/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace ec {
namespace {

// Paths in a file name objects from the file's own top level; an included
// template is a file of its own, so its components resolve inside it first.
struct Scope {
    GameObject* root = nullptr;  // null: the file's top level
    std::string rootName;        // the template's own name for its root
    bool awaitingRoot = false;  // the next object made is the root
};

using SharedFile = std::shared_ptr<const std::string>;

// A component made by the build, read once every object is made.
struct Pending {
    Component* component;
    const nlohmann::json* json;
    std::size_t path;   // object path (Build::PathOf), for messages
    SharedFile file;    // file its fields were written in, for messages
    std::size_t scope;  // where its paths resolve
};

struct Build {
    std::shared_ptr<const nlohmann::json> doc;
    SharedFile file;
    std::vector<GameObject*> tops;
    // Kept for children left to be built later, filled once the tops are made.
    std::shared_ptr<std::vector<Ref<GameObject>>> keptTops;
    bool mayDefer = true;  // a deferred build makes all it holds at once
    std::vector<Pending> components;
    // The paths of the objects that have components, one after another, for
    // the messages of the read; the path of the object being built.
    std::string pathText;
    std::vector<std::pair<std::size_t, std::size_t>> pathSpans;
    std::string cursor;
    std::string_view PathOf(std::size_t i) const {
        return std::string_view(pathText).substr(pathSpans[i].first, pathSpans[i].second);
    }
    // Children and components an include entry adds to a template: they were
    // written in the including file, which their messages name.
    std::map<const nlohmann::json*, SharedFile> addedFrom;
    // The include entry whose keys are laid over the root being built: a bad
    // value among them was written in the including file, which its message names.
    struct Entry {
        const nlohmann::json* keys = nullptr;
        const nlohmann::json* root = nullptr;  // the merged root it is laid over
        SharedFile file;
        std::string path;  // the root's path, once it is known
    } entry;
    std::vector<Scope> scopes;  // every scope of the build; components name theirs
    std::size_t scope = 0;      // the scope being built
    int includeDepth = 0;
    int objectDepth = 0;
    int objects = 0;   // made so far by this load
    int includes = 0;  // templates included so far by this load
};

constexpr int kMaxIncludeDepth = 16;
constexpr int kMaxObjectDepth = 32;
// What one load may build: far above the busiest shipped scene, low enough
// that a file including another many times over fails in well under a second.
constexpr int kMaxObjectsPerLoad = 20000;
constexpr int kMaxIncludesPerLoad = 5000;

const std::vector<std::string> kObjectKeys = {"name", "tag", "layer", "active", "deferChildren", "position",
                                              "rotation", "scale", "components", "children"};

std::string BadText(const Build& b, const std::string& object, const std::string& field, const std::string& what) {
    const Build::Entry& e = b.entry;
    const bool entryKey = e.keys && !object.empty() && object == e.path && e.keys->contains(field);
    const std::string& file = entryKey ? *e.file : *b.file;
    if (object.empty()) return fmt::format("{}: field '{}' {}", file, field, what);
    return fmt::format("{}: object '{}': field '{}' {}", file, object, field, what);
}

[[noreturn]] void Bad(const Build& b, const std::string& object, const std::string& field, const std::string& what) {
    throw DataError(BadText(b, object, field, what));
}

// An include that starts hidden and leaves its children for later: all of it
// waits for its first showing, so a template that cannot be read fails then.
bool WaitsForItsBuild(const nlohmann::json& entry, const Build& b) {
    const auto defer = entry.find("deferChildren");
    const auto active = entry.find("active");
    return b.mayDefer && defer != entry.end() && *defer == true && active != entry.end() && *active == false;
}

// A key no object reads is a misspelling: name it with the nearest real key.
void RejectUnknownKeys(const Build& b, const nlohmann::json& j, const std::vector<std::string>& known, const std::string& object,
                       std::string_view owner, std::string_view extra = {}) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == extra || std::any_of(known.begin(), known.end(), [&key](const std::string& k) {
                return k.size() == key.size() && k == key;
            }))
            continue;
        std::vector<std::string> candidates = known;
        candidates.emplace_back(extra);
        std::string what = fmt::format("is not a field of {}", owner);
        if (const std::string near = NearestName(key, candidates); !near.empty()) what += "; did you mean '" + near + "'?";
        Bad(b, object, key, what);
    }
}

std::string ChildPath(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

glm::vec3 Vec3(const Build& b, const nlohmann::json* it, const char* key, glm::vec3 def, const std::string& path) {
    if (!it) return def;
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() || !(*it)[2].is_number())
        Bad(b, path, key, "should be an array of three numbers");
    const glm::vec3 v{(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) Bad(b, path, key, "should hold finite numbers");
    return v;
}

// An object's own keys, found in one walk over them.
struct ObjectKeys {
    const nlohmann::json* name = nullptr;
    const nlohmann::json* tag = nullptr;
    const nlohmann::json* layer = nullptr;
    const nlohmann::json* active = nullptr;
    const nlohmann::json* deferChildren = nullptr;
    const nlohmann::json* position = nullptr;
    const nlohmann::json* rotation = nullptr;
    const nlohmann::json* scale = nullptr;
    const nlohmann::json* components = nullptr;
    const nlohmann::json* children = nullptr;
    bool templ = false;
    bool unknown = false;  // a key no object reads
};

ObjectKeys ScanKeys(const nlohmann::json& j) {
    ObjectKeys k;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json* v = &*it;
        if (key == "name") k.name = v;
        else if (key == "tag") k.tag = v;
        else if (key == "layer") k.layer = v;
        else if (key == "active") k.active = v;
        else if (key == "deferChildren") k.deferChildren = v;
        else if (key == "position") k.position = v;
        else if (key == "rotation") k.rotation = v;
        else if (key == "scale") k.scale = v;
        else if (key == "components") k.components = v;
        else if (key == "children") k.children = v;
        else if (key == "template") k.templ = true;
        else k.unknown = true;
    }
    return k;
}

GameObject& BuildObject(const nlohmann::json& j, Transform* parent, Build& b);

// Leaves an object's children to its first activation, with what their build
// needs of this one.
void Defer(GameObject& obj, const nlohmann::json& children, Build& b, const std::string& path) {
    auto d = std::make_unique<DeferredChildren>();
    d->doc = b.doc;
    d->children = &children;
    d->file = b.file;
    d->path = path;
    d->addedFrom = b.addedFrom;
    const Scope& scope = b.scopes[b.scope];
    d->scopeRoot = RefTo(scope.root);
    d->scopeRootName = scope.rootName;
    if (!b.keptTops) b.keptTops = std::make_shared<std::vector<Ref<GameObject>>>();
    d->tops = b.keptTops;
    d->includeDepth = b.includeDepth;
    d->objectDepth = b.objectDepth + 1;
    d->order = TheWorld().ReserveOrder();
    obj.DeferChildren(std::move(d));
}

// The merged tree of an include entry, kept for the run: the documents it comes
// from are not changed in place (a replaced one is a new document), so a later
// load of the same entry builds from the same tree without copying the
// template again.
struct MergeCache {
    struct Entry {
        std::weak_ptr<const nlohmann::json> outer;   // the document the entry is in
        std::weak_ptr<const ObjectTemplate> tmpl;
        std::shared_ptr<const nlohmann::json> merged;
    };
    std::map<const nlohmann::json*, Entry> entries;
};

std::shared_ptr<const nlohmann::json> Merged(const nlohmann::json& j, const std::shared_ptr<const ObjectTemplate>& tmpl,
                                             const Build& b, const std::string& where) {
    auto& cache = RunState::Get<MergeCache>().entries;
    if (auto it = cache.find(&j); it != cache.end()) {
        if (it->second.outer.lock() == b.doc && it->second.tmpl.lock() == tmpl) return it->second.merged;
        cache.erase(it);
    }
    nlohmann::json merged = tmpl->Json();
    for (auto& [k, v] : j.items()) {
        if (k == "template") continue;
        if (k == "children" || k == "components") {
            if (!v.is_array()) Bad(b, where, k, "should be an array");
            auto& list = merged[k];
            if (!list.is_null() && !list.is_array()) Bad(b, where, k, "cannot be added to the template's, which is not an array");
            for (auto& c : v) list.push_back(c);
        } else {
            merged[k] = v;
        }
    }
    auto holder = std::make_shared<const nlohmann::json>(std::move(merged));
    if (!b.doc) return holder;  // an entry of no shared document: nothing to key it by
    std::erase_if(cache, [](const auto& e) { return e.second.outer.expired() || e.second.tmpl.expired(); });
    cache[&j] = MergeCache::Entry{b.doc, tmpl, holder};
    return holder;
}

// {"template": "Ear Levels/Level 01", "name": ..., "active": ..., "position": ...}:
// the template's object tree, with the entry's own keys laid over its root.
GameObject& BuildIncluded(const nlohmann::json& j, Transform* parent, Build& b) {
    const auto name = j.find("name");
    if (name != j.end() && !name->is_string()) Bad(b, ChildPath(b.cursor, "?"), "name", "should be a string");
    const std::string where = ChildPath(b.cursor, name != j.end() ? name->get<std::string>() : std::string("?"));
    const auto& templ = j.at("template");
    if (!templ.is_string()) Bad(b, where, "template", "should be a resource path");
    const std::string path = templ.get<std::string>();
    RejectUnknownKeys(b, j, kObjectKeys, where, "an object", "template");
    if (b.includeDepth >= kMaxIncludeDepth) Bad(b, where, "template", "includes templates too deeply (a cycle?)");
    if (++b.includes > kMaxIncludesPerLoad)
        Bad(b, where, "template", fmt::format("is one include too many: a load may include at most {} templates", kMaxIncludesPerLoad));
    auto tmpl = Resources::LoadTemplate(path);
    std::string failure;
    if (!tmpl) {
        const std::string why = "names a template that could not be read: '" + path + "'";
        if (!WaitsForItsBuild(j, b)) Bad(b, where, "template", why);
        // Made from the entry's own keys, as if the template were empty.
        failure = BadText(b, where, "template", why);
        auto empty = std::make_shared<const nlohmann::json>(nlohmann::json::object());
        tmpl = std::make_shared<const ObjectTemplate>(empty, empty.get(), b.file);
    }
    const std::shared_ptr<const nlohmann::json> holder = Merged(j, tmpl, b, where);
    for (const char* k : {"children", "components"}) {
        auto added = j.find(k);
        if (added == j.end()) continue;
        const auto& list = holder->at(k);
        for (std::size_t i = list.size() - added->size(); i < list.size(); ++i) b.addedFrom[&list[i]] = b.file;
    }
    const std::size_t outer = b.scope;
    SharedFile outerFile = std::move(b.file);
    auto outerDoc = std::move(b.doc);
    b.scopes.push_back(Scope{nullptr, tmpl->Name(), true});
    b.scope = b.scopes.size() - 1;
    b.file = tmpl->SharedFile();
    b.doc = holder;
    b.includeDepth++;
    Build::Entry outerEntry = std::exchange(b.entry, Build::Entry{&j, holder.get(), outerFile, {}});
    GameObject& obj = BuildObject(*holder, parent, b);
    b.entry = std::move(outerEntry);
    if (!failure.empty()) {
        auto d = std::make_unique<DeferredChildren>();
        d->failure = std::move(failure);
        obj.DeferChildren(std::move(d));
    }
    b.includeDepth--;
    b.scope = outer;
    b.file = std::move(outerFile);
    b.doc = std::move(outerDoc);
    return obj;
}

// The object's path is b.cursor while it is built: its parent's on entry.
GameObject& BuildObject(const nlohmann::json& j, Transform* parent, Build& b) {
    if (!j.is_object()) Bad(b, b.cursor, b.cursor.empty() ? "objects" : "children", "should hold objects");
    // An object an include entry added is reported in the including file.
    std::optional<SharedFile> ownFile;
    if (!b.addedFrom.empty())
        if (auto from = b.addedFrom.find(&j); from != b.addedFrom.end()) ownFile = std::exchange(b.file, from->second);
    struct Restore {
        Build& b;
        std::optional<SharedFile>& file;
        ~Restore() {
            if (file) b.file = std::move(*file);
        }
    } restore{b, ownFile};
    const ObjectKeys keys = ScanKeys(j);
    if (keys.templ) return BuildIncluded(j, parent, b);
    std::string name = "GameObject";
    if (const nlohmann::json* it = keys.name) {
        if (!it->is_string()) Bad(b, ChildPath(b.cursor, "?"), "name", "should be a string");
        name = it->get_ref<const std::string&>();
    }
    struct Truncate {
        std::string& path;
        std::size_t length;
        ~Truncate() { path.resize(length); }
    } truncate{b.cursor, b.cursor.size()};
    if (!b.cursor.empty()) b.cursor += '/';
    b.cursor += name;
    const std::string& path = b.cursor;
    if (&j == b.entry.root) b.entry.path = path;
    // Objects with components keep their path for the messages of the read.
    const bool keepPath = keys.components && keys.components->is_array() && !keys.components->empty();
    if (keepPath) {
        b.pathSpans.emplace_back(b.pathText.size(), path.size());
        b.pathText += path;
    }
    if (keys.unknown) RejectUnknownKeys(b, j, kObjectKeys, path, "an object", "template");
    if (b.objectDepth >= kMaxObjectDepth)
        Bad(b, path, "children", fmt::format("nest objects more than {} deep", kMaxObjectDepth));
    if (++b.objects > kMaxObjectsPerLoad)
        Bad(b, path, "children", fmt::format("make one object too many: a load may build at most {} objects", kMaxObjectsPerLoad));
    GameObject& obj = TheWorld().CreateObject(std::move(name), parent);
    if (!parent) b.tops.push_back(&obj);  // a top-level object of the file, included or not
    if (Scope& scope = b.scopes[b.scope]; scope.awaitingRoot) {
        scope.root = &obj;
        scope.awaitingRoot = false;
    }
    obj.SetSource(b.doc, &j, b.file);

    if (const nlohmann::json* it = keys.tag) {
        if (!it->is_string()) Bad(b, path, "tag", "should be a string");
        obj.SetTag(it->get<std::string>());
    }
    if (const nlohmann::json* it = keys.layer) {
        if (it->is_number_integer()) {
            const auto n = it->get<std::int64_t>();
            if (n < 0 || n > 31) Bad(b, path, "layer", "should be a layer from 0 to 31");
            obj.SetLayer(static_cast<int>(n));
        }
        else if (it->is_string()) {
            auto l = Layers::IndexOf(it->get<std::string>());
            if (!l) Bad(b, path, "layer", "names an unknown layer '" + it->get<std::string>() + "'");
            obj.SetLayer(*l);
        } else Bad(b, path, "layer", "should be a layer name or number");
    }
    if (const nlohmann::json* it = keys.active) {
        if (!it->is_boolean()) Bad(b, path, "active", "should be a boolean");
        obj.SetActive(it->get<bool>());
    }
    bool deferChildren = false;
    if (const nlohmann::json* it = keys.deferChildren) {
        if (!it->is_boolean()) Bad(b, path, "deferChildren", "should be a boolean");
        deferChildren = it->get<bool>();
    }
    Transform& t = obj.GetTransform();
    t.SetLocalPosition(Vec3(b, keys.position, "position", {0, 0, 0}, path));
    t.SetLocalEulerAngles(Vec3(b, keys.rotation, "rotation", {0, 0, 0}, path));
    t.SetLocalScale(Vec3(b, keys.scale, "scale", {1, 1, 1}, path));

    if (const nlohmann::json* it = keys.components) {
        if (!it->is_array()) Bad(b, path, "components", "should be an array");
        obj.ReserveComponents(it->size());
        for (const auto& cj : *it) {
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                Bad(b, path, "components", "should hold objects with a \"type\" name");
            const std::string& type = cj["type"].get_ref<const std::string&>();
            auto c = ComponentRegistry::Make(type);
            if (!c) Bad(b, path, "components", "names an unknown component type '" + type + "'");
            if (auto en = cj.find("enabled"); en != cj.end()) {
                if (!en->is_boolean()) Bad(b, path, type + ".enabled", "should be a boolean");
                c->SetEnabled(en->get<bool>());
            }
            Component& ref = obj.Attach(std::move(c), true);
            auto from = b.addedFrom.empty() ? b.addedFrom.end() : b.addedFrom.find(&cj);
            b.components.push_back(
                Pending{&ref, &cj, b.pathSpans.size() - 1, from != b.addedFrom.end() ? from->second : b.file, b.scope});
        }
    }
    if (const nlohmann::json* it = keys.children) {
        if (!it->is_array()) Bad(b, path, "children", "should be an array");
        if (deferChildren && b.mayDefer && !obj.ActiveSelf() && !it->empty()) {
            Defer(obj, *it, b, path);
            return obj;
        }
        t.ReserveChildren(t.ChildCount() + it->size());
        b.objectDepth++;
        for (const auto& cj : *it) BuildObject(cj, &t, b);
        b.objectDepth--;
    }
    return obj;
}

GameObject* Resolve(const Build& b, const Scope& scope, std::string_view path) {
    const auto slash = path.find('/');
    const std::string_view top = path.substr(0, slash);
    if (scope.root && top == scope.rootName) {
        if (slash == std::string_view::npos) return scope.root;
        if (Transform* t = scope.root->GetTransform().Find(path.substr(slash + 1))) return &t->GetGameObject();
        return nullptr;
    }
    for (GameObject* o : b.tops) {
        if (o->Name() != top) continue;
        if (slash == std::string_view::npos) return o;
        if (Transform* t = o->GetTransform().Find(path.substr(slash + 1))) return &t->GetGameObject();
    }
    // A copy may point at objects of the scene it is copied into.
    for (GameObject* r : TheWorld().Roots(TheWorld().ActiveScene())) {
        if (r->Name() != top) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->GetTransform().Find(path.substr(slash + 1))) return &t->GetGameObject();
    }
    return nullptr;
}

void ReadFields(const Build& b) {
    for (const Pending& p : b.components) {
        Component* c = p.component;
        const Scope& scope = b.scopes[p.scope];
        const Fields::Resolver resolve = [&b, &scope](std::string_view path) { return Resolve(b, scope, path); };
        Fields f(Fields::Borrowed{}, *p.json, *p.file, b.PathOf(p.path), resolve);
        f.Ask("type");  // read by the loader itself
        f.Ask("enabled");
        f.ReadInto(*c, c->TypeName());
    }
}

void Discard(const Build& b) {
    for (GameObject* o : b.tops) TheWorld().RequestDestroy(*o);
    TheWorld().FlushDestroyed();
}

// The tops are made: children left for later resolve their paths among them too.
void KeepTopsForLater(const Build& b) {
    if (!b.keptTops) return;
    for (GameObject* o : b.tops) b.keptTops->push_back(RefTo(o));
}

void Wake(const Build& b) {
    for (GameObject* o : b.tops) TheWorld().RefreshActivation(*o);
}

// A scene document's objects, once its shape is checked.
const nlohmann::json& SceneObjects(Build& b, const std::shared_ptr<const nlohmann::json>& doc, const std::string& file) {
    b.doc = doc;
    b.file = std::make_shared<const std::string>(file);
    b.scopes.emplace_back();
    if (!doc->is_object()) throw DataError(file + ": a scene should be a JSON object with an \"objects\" array");
    RejectUnknownKeys(b, *doc, {"name", "objects"}, "", "a scene");
    const auto objects = doc->find("objects");
    if (objects == doc->end() || !objects->is_array()) Bad(b, "", "objects", "should be an array of objects");
    return *objects;
}

}  // namespace

void SceneLoader::LoadScene(std::shared_ptr<const nlohmann::json> doc, const std::string& file, int sceneHandle) {
    Build b;
    const nlohmann::json& objects = SceneObjects(b, doc, file);
    const int previous = TheWorld().ActiveScene();
    TheWorld().SetActiveScene(sceneHandle);
    try {
        World::BuildGuard guard;
        for (const auto& oj : objects) BuildObject(oj, nullptr, b);
        ReadFields(b);
    } catch (...) {
        Discard(b);
        TheWorld().SetActiveScene(previous);
        throw;
    }
    KeepTopsForLater(b);
    Wake(b);
}

void SceneLoader::Prepare(std::shared_ptr<const nlohmann::json> doc, const std::string& file, int sceneHandle,
                          const std::function<void(Component&)>& each) {
    Build b;
    const nlohmann::json& objects = SceneObjects(b, doc, file);
    const int previous = TheWorld().ActiveScene();
    TheWorld().SetActiveScene(sceneHandle);
    World::BuildGuard guard;
    try {
        for (const auto& oj : objects) BuildObject(oj, nullptr, b);
        ReadFields(b);
        for (const Pending& p : b.components) each(*p.component);
    } catch (...) {
        Discard(b);
        TheWorld().SetActiveScene(previous);
        throw;
    }
    Discard(b);
    TheWorld().SetActiveScene(previous);
}

GameObject& SceneLoader::Instantiate(const ObjectTemplate& tmpl, Transform* parent, const glm::vec3* position,
                                     const glm::quat* rotation) {
    Build b;
    b.doc = tmpl.Document();
    b.file = tmpl.SharedFile();
    b.scopes.emplace_back();
    GameObject* root = nullptr;
    try {
        World::BuildGuard guard;
        root = &BuildObject(tmpl.Json(), nullptr, b);
        // Place before any hook runs, so Awake sees the final pose.
        if (position) root->GetTransform().SetLocalPosition(*position);
        if (rotation) root->GetTransform().SetLocalRotation(*rotation);
        if (parent) root->GetTransform().SetParent(parent, position != nullptr || rotation != nullptr);
        ReadFields(b);
    } catch (...) {
        Discard(b);
        throw;
    }
    KeepTopsForLater(b);
    Wake(b);
    return *root;
}

bool SceneLoader::BuildDeferredChildren(GameObject& obj) {
    const std::unique_ptr<DeferredChildren> d = obj.TakeDeferredChildren();
    if (!d) return true;
    if (!d->failure.empty()) {
        log::Error("{}", d->failure);
        return false;
    }
    Build b;
    b.doc = d->doc;
    b.file = d->file;
    b.addedFrom = std::move(d->addedFrom);
    b.mayDefer = false;
    b.includeDepth = d->includeDepth;
    b.objectDepth = d->objectDepth;
    for (const auto& top : *d->tops)
        if (GameObject* o = top.Get()) b.tops.push_back(o);
    b.scopes.push_back(Scope{d->scopeRoot.Get(), d->scopeRootName, false});
    Transform& parent = obj.GetTransform();
    const std::size_t before = parent.ChildCount();
    World::PlaceAfter place(d->order);
    World::BuildGuard guard;
    try {
        b.cursor = d->path;
        for (const auto& cj : *d->children) BuildObject(cj, &parent, b);
        ReadFields(b);
    } catch (const DataError& e) {
        log::Error("{}", e.what());
        // Never woken: hidden now, so that no activation reaches them, and gone at the frame's end.
        const std::vector<Transform*> made(parent.Children().begin() + static_cast<std::ptrdiff_t>(before),
                                           parent.Children().end());
        for (Transform* t : made) {
            t->GetGameObject().SetActive(false);
            TheWorld().RequestDestroy(t->GetGameObject());
        }
        return false;
    }
    return true;
}

}  // namespace ec
