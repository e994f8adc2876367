// The objects of one run and the lifecycle of their components: activation,
// the start queue, per-frame and per-physics-step dispatch in creation order,
// and deferred destruction at the end of a frame. Scenes are groups of root
// objects tagged with a scene handle; the scene manager loads and unloads them.
#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>
#include "engine/scene/GameObject.h"

namespace ec {

class World {
public:
    static constexpr int kPersistentScene = -1;

    World();
    ~World();

    GameObject& CreateObject(std::string name, Transform* parent);
    void Register(GameObject& obj, Component& c, bool deferAwake);

    // Brings every component of the subtree to the state its flags ask for:
    // Awake on first activation, OnEnable/OnDisable on changes.
    void RefreshActivation(GameObject& root);
    void RequestDestroy(GameObject& obj);
    void RequestDestroy(Component& c);

    void RunStarts();
    void RunUpdates();
    void RunFixedUpdates();
    // Removes what was destroyed during the frame (OnDisable, OnDestroy, children first).
    void FlushDestroyed();
    // Destroys every object of a scene at once (scene unload).
    void DestroyScene(int sceneHandle);
    void DestroyAll();

    void SetActiveScene(int handle) { activeScene_ = handle; }
    int ActiveScene() const { return activeScene_; }
    void MakePersistent(GameObject& obj);

    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    std::vector<GameObject*> Roots(int sceneHandle) const;
    void ForEachActiveComponent(const std::function<void(Component&)>& f);

    // While alive, activation changes wait: a load makes every object and reads
    // every field before the first hook runs.
    class BuildGuard {
    public:
        BuildGuard();
        ~BuildGuard() { Release(); }
        void Release();
        BuildGuard(const BuildGuard&) = delete;
        BuildGuard& operator=(const BuildGuard&) = delete;
    private:
        bool held_ = true;
    };

    // Calls a hook, sending an escaping exception to the error log.
    static void Invoke(Component& c, const char* hook, void (Component::*fn)());

private:
    void DestroyNow(GameObject& obj);
    static void RunHook(const std::vector<Component*>& list, const char* hook, void (Component::*fn)());
    void Adopt(std::unique_ptr<GameObject> obj);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order
    // The components whose type overrides Update / FixedUpdate, in creation order.
    std::vector<Component*> updaters_;
    std::vector<Component*> fixedUpdaters_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> startRunning_;  // the queue being started
    std::vector<Transform*> walk_;  // RefreshActivation's copies of child lists
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    int activeScene_ = 0;
    int building_ = 0;
};

// The world of the current run.
World& TheWorld();

}  // namespace ec
