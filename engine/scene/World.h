// The objects of one run and the lifecycle of their components: activation,
// the start queue, per-frame and per-physics-step dispatch in creation order,
// and deferred destruction at the end of a frame. Children whose build waits
// for their parent's first activation (SceneLoader) take the places in that
// order they would have had if built with the load. Scenes are groups of root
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
    static constexpr int kPreparedScene = -2;  // a scene built to be thrown away (SceneLoader::Prepare)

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

    // A place in the dispatch order, kept for a build that comes later: while a
    // PlaceAfter made from it lives, new components go there, one after another.
    std::uint64_t ReserveOrder() { return nextOrder_++ << kOrderSubBits; }
    class PlaceAfter {
    public:
        explicit PlaceAfter(std::uint64_t reserved);
        ~PlaceAfter();
        PlaceAfter(const PlaceAfter&) = delete;
        PlaceAfter& operator=(const PlaceAfter&) = delete;
    private:
        std::uint64_t place_;
        std::uint64_t* previous_;
    };

    // Calls a hook, sending an escaping exception to the error log.
    static void Invoke(Component& c, const char* hook, void (Component::*fn)());

private:
    void DestroyNow(GameObject& obj);
    // Visits the components of a list that pass `want` (made before the visit
    // began), going on past the one visited when a call placed others before it.
    template <class Want, class Call> void Visit(const std::vector<Component*>& list, Want want, Call call);
    void Insert(std::vector<Component*>& list, Component& c);
    void Adopt(std::unique_ptr<GameObject> obj);

    // Up to 2^24 components fit in a place kept by ReserveOrder.
    static constexpr int kOrderSubBits = 24;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // dispatch order (Component::order_)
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
    std::uint64_t nextOrder_ = 1;
    std::uint64_t* placing_ = nullptr;  // the PlaceAfter in force, if any
    std::uint64_t inserts_ = 0;         // components placed before others so far
};

// The world of the current run.
World& TheWorld();

}  // namespace ec
