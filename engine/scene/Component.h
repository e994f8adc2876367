// The base of every scene component. Hooks, in the order the engine calls them:
//   Awake     once, when the component first exists on an active object
//             (scene loads and copies: parents before children, after every
//             object of the load exists and its authored fields are read);
//   OnEnable  each time it becomes active and enabled;
//   Start     once, before its first Update or FixedUpdate;
//   FixedUpdate per physics step, Update per frame (creation order);
//   OnDisable each time it stops being active and enabled;
//   OnDestroy once, when destroyed (children before parents), after OnDisable.
// Routines started by a component belong to it: they stop when its object is
// deactivated or when it is destroyed.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include "engine/scene/Ref.h"

namespace ec {

class GameObject;
class Transform;
class Fields;
class Collider;
class Routine;
class RoutineHandle;

// The per-frame hooks a component type overrides: the world visits only those.
enum ComponentHooks : unsigned {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kAllHooks = kHookUpdate | kHookFixedUpdate,
};

// Declares the registered type name and which hooks the type overrides; use
// inside every concrete component. A hook the type does not declare (nor a
// base between it and Component) names Component's own, empty one.
#define EC_COMPONENT(Type)                                                                     \
public:                                                                                        \
    static constexpr std::string_view StaticTypeName = #Type;                                  \
    std::string_view TypeName() const override { return StaticTypeName; }                      \
    const void* TypeKey() const override { return &StaticTypeName; }                           \
    unsigned OverriddenHooks() const override {                                                \
        using Self = std::remove_cvref_t<decltype(*this)>;                                     \
        using Base = void (::ec::Component::*)();                                              \
        return (std::is_same_v<decltype(&Self::Update), Base> ? 0u : ::ec::kHookUpdate) |      \
               (std::is_same_v<decltype(&Self::FixedUpdate), Base> ? 0u : ::ec::kHookFixedUpdate); \
    }

class Component {
public:
    virtual ~Component();
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual std::string_view TypeName() const = 0;
    // One address per type that declares EC_COMPONENT: its exact type, for
    // look-ups that need no cast.
    virtual const void* TypeKey() const { return nullptr; }
    // ComponentHooks bits; a type without EC_COMPONENT is visited for every hook.
    virtual unsigned OverriddenHooks() const { return kAllHooks; }

    GameObject& GetGameObject() const { return *owner_; }
    Transform& GetTransform() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }
    // Made at the first ask: most components are never held by a Ref.
    std::weak_ptr<void> AliveToken() const {
        if (!alive_) alive_ = std::make_shared<int>(0);
        return alive_;
    }

    // Authored fields from a scene or template file. Called before Awake.
    virtual void Read(Fields&) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}

    // Routines: run at once up to their first wait, then by the engine.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    mutable std::shared_ptr<int> alive_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool destroyed_ = false;
    std::uint64_t order_ = 0;  // place in the world's dispatch lists
};

}  // namespace ec
