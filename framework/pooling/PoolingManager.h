// The object pool: reusable copies of template objects, keyed by template, so
// that short-lived objects (effects) are not made and destroyed each time.
//
// A copy is in use while it is active; its user gives it back by deactivating
// it. A request walks the template's copies in creation order: a handed-out
// copy that is seen inactive for the first time is marked reusable after the
// current frame and passed over; the first copy whose mark is older than the
// current frame is taken. So a copy given back in frame f and seen in frame f
// is handed out again from frame f + 2 on. When nothing is free a new copy is
// made and kept for good (there is no upper bound); such a copy is reusable at
// the next request once its user has deactivated it.
//
// The pool belongs to the scene: its container object is an ordinary object
// of the active scene and goes with it. The pool is built at launch (for the
// first scene) and rebuilt, pre-filled from "Pooling System/Settings", after
// every later scene load; the first load after launch keeps the launch pool.
//
// Keys: a template is identified by the data it is copied from, so the
// ObjectTemplate of Resources::LoadTemplate and an object read from that
// template share one pool. Copies are made inactive straight from the data
// (no hook of a copy runs before its user activates it); the template itself
// is never touched. Not here: placing or activating copies (the caller does).
#pragma once
#include <memory>
#include <vector>
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneManager.h"

namespace ec::fw {

class PooledObject {
public:
    static constexpr long long kHandedOut = -1;

    explicit PooledObject(GameObject& instance) : pooledInstance(RefTo(&instance)) {}
    // The copy; null once something destroyed it.
    GameObject* PooledInstance() const { return pooledInstance.Get(); }

    // kHandedOut while the copy is out and not yet seen back; otherwise the
    // frame after which it may be handed out again. A new entry starts at 0.
    long long AvailableFrame = 0;

private:
    Ref<GameObject> pooledInstance;
};

class PoolingManager {
public:
    static constexpr const char* kContainerName = "Pooled Objects";

    // Launch initializer (no dependencies): builds the pool, then follows scene loads.
    static void Initialize();
    // A fresh container and pool, pre-filled from the settings asset (read at
    // the first call of the run and kept).
    static void InitializePool();
    // Scene-load handler. Every load of this engine replaces the scene (there
    // are no additive loads), so each one after the first rebuilds the pool.
    static void ResetPool(const SceneInfo& scene);

    // An inactive copy of the template, reused or new. The caller places and activates it.
    static GameObject& GetPooledObject(const ObjectTemplate& tmpl);
    // The same, keyed by what `original` was read from (a template object's root).
    static GameObject& GetPooledObject(const GameObject& original);
    // Makes one more inactive copy under the container and keeps it in the pool.
    static GameObject& AddObjectToPool(const ObjectTemplate& tmpl);

    // The container of the current pool's copies (null if it has gone).
    static Transform* PoolContainer();
    // The entries kept for a template, in creation order (empty if none).
    static const std::vector<PooledObject>& PooledObjects(const ObjectTemplate& tmpl);
};

}  // namespace ec::fw
