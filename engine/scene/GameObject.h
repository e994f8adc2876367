// An object of a scene: name, tag, layer, active flag, transform, components.
// Objects are owned by the world of the run; code holds them by reference
// within a frame and by Ref<> across frames. Destroy() takes effect at the end
// of the frame (hooks run then: OnDisable, then OnDestroy, children first).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#include <glm/fwd.hpp>
#include <nlohmann/json_fwd.hpp>
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace ec {

class ObjectTemplate;
class Transform;
struct DeferredChildren;

class GameObject {
public:
    explicit GameObject(std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int Layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& GetTransform() { return *transform_; }
    const Transform& GetTransform() const { return *transform_; }

    // Which scene the object lives in (-1: persistent across loads).
    int SceneHandle() const;
    bool IsDestroyed() const { return destroyed_; }
    // Destroyed, or to be at the end of this frame (it or a parent asked for).
    bool IsDestroyRequested() const;
    // Made at the first ask: most objects are never held by a Ref.
    std::weak_ptr<void> AliveToken() const {
        if (!alive_) alive_ = std::make_shared<int>(0);
        return alive_;
    }
    // The stamp of the latest destroy of any object or component (flagged or
    // freed): a liveness check made at an unchanged stamp still holds.
    static std::uint64_t LatestEnding() { return endings_; }

    template <class T, class... A> T& AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    // Adds an already made component (scene loads); hooks run as for AddComponent
    // unless `deferAwake` (the loader runs Awake after reading every object).
    Component& Attach(std::unique_ptr<Component> c, bool deferAwake = false);
    // Room for n components, for a loader that knows how many come.
    void ReserveComponents(std::size_t n) { components_.reserve(n); }

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || ActiveInHierarchy())
            if (auto* t = GetComponent<T>()) return t;
        for (std::size_t i = 0, n = ChildCount(); i < n; ++i)
            if (auto* t = Child(i).GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (includeInactive || ActiveInHierarchy())
            for (auto& c : components_)
                if (!c->destroyed_)
                    if (auto* t = As<T>(c.get())) out.push_back(t);
        for (std::size_t i = 0, n = ChildCount(); i < n; ++i) Child(i).GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->ParentObject())
            if (auto* c = o->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Creates an empty object in the active scene, optionally under a parent.
    static GameObject& Create(std::string name, Transform* parent = nullptr);
    // Copies a template object (a data file) into the active scene.
    static GameObject& Instantiate(const ObjectTemplate& tmpl, Transform* parent = nullptr);
    static GameObject& Instantiate(const ObjectTemplate& tmpl, const glm::vec3& position, const glm::quat& rotation,
                                   Transform* parent = nullptr);
    // Copies an object that was read from a data file (with its children).
    static GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    static void Destroy(GameObject& obj);
    static void Destroy(Component& c);
    static void DontDestroyOnLoad(GameObject& obj);
    // First active object with that name (roots and children), or null.
    static GameObject* Find(std::string_view name);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Where the object was read from, so that it can be copied: kept as its
    // parts, so that a load makes no template object per object.
    bool HasSource() const { return sourceNode_ != nullptr; }
    ObjectTemplate Source() const;
    void SetSource(std::shared_ptr<const nlohmann::json> doc, const nlohmann::json* node,
                   std::shared_ptr<const std::string> file);
    // Children its load left for its first activation (see SceneLoader).
    void DeferChildren(std::unique_ptr<DeferredChildren> d);
    bool HasDeferredChildren() const { return deferred_ != nullptr; }
    std::unique_ptr<DeferredChildren> TakeDeferredChildren();

    // The component as a T, or null. A final type with its own EC_COMPONENT
    // is matched by its type key: look-ups run every frame, and dynamic_cast
    // walks the bases of every other component it is tried on.
    template <class U>
    static constexpr bool kKeyed = requires {
        requires std::is_final_v<U>;
        requires std::is_same_v<decltype(&U::TypeKey), const void* (U::*)() const>;
    };
    template <class T> static T* As(Component* c) {
        using U = std::remove_cv_t<T>;
        if constexpr (kKeyed<U>)
            return c->TypeKey() == &U::StaticTypeName ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }

private:
    friend class World;
    friend class Transform;
    friend class SceneLoader;
    friend class Component;
    void OnParentChanged();
    // The hierarchy as objects, so that the templates above need no Transform.
    std::size_t ChildCount() const;
    GameObject& Child(std::size_t i) const;
    const GameObject* ParentObject() const;
    static void NoteEnding() { ++endings_; }
    // Any object's active flag or parent changed: every kept ActiveInHierarchy is stale.
    static void NoteHierarchyChange() { ++hierarchyChanges_; }

    static inline std::uint64_t endings_ = 0;
    static inline std::uint64_t hierarchyChanges_ = 1;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool destroyRequested_ = false;
    // ActiveInHierarchy as of hierarchyChanges_ == activeAt_ (asked for
    // every element several times a frame; a walk up the parents each time).
    mutable bool activeInHierarchy_ = true;
    mutable std::uint64_t activeAt_ = 0;
    int scene_ = 0;
    std::unique_ptr<Transform> transform_;  // held apart, so that this header needs no Transform
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::shared_ptr<int> alive_;
    std::shared_ptr<const nlohmann::json> sourceDoc_;
    const nlohmann::json* sourceNode_ = nullptr;
    std::shared_ptr<const std::string> sourceFile_;
    std::unique_ptr<DeferredChildren> deferred_;  // children not built yet (SceneLoader)
};


}  // namespace ec
