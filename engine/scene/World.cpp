/*
 * Takes objects and components from creation through their hooks to release. Register gives a
 * component its order and puts it in the sorted dispatch lists; RefreshActivation then runs Awake,
 * OnEnable and OnDisable and queues Start, and RunStarts and the update passes call what is ready.
 * Destruction has two steps: RequestDestroy only queues, FlushDestroyed runs the last hooks and
 * then frees. objects_ owns the objects and they own their components, so the raw pointers in the
 * dispatch lists must go before the owners do.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <exception>
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/RunState.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"

namespace ec {

World& TheWorld() { return RunState::Get<World>(); }

World::World() = default;

World::~World() {
    // A run ends without scene-unload hooks; just release everything.
    components_.clear();
    updaters_.clear();
    fixedUpdaters_.clear();
    objects_.clear();
}

// Callers set awoken_, started_ or enabledCalled_ before the call, so an Awake or Start that
// throws is logged and not tried again.
void World::Invoke(Component& c, const char* hook, void (Component::*fn)()) {
    try {
        (c.*fn)();
    } catch (const std::exception& e) {
        log::Error("{} on '{}' failed in {}: {}", c.TypeName(), c.GetGameObject().Name(), hook, e.what());
    } catch (...) {
        log::Error("{} on '{}' failed in {}", c.TypeName(), c.GetGameObject().Name(), hook);
    }
}

void World::Adopt(std::unique_ptr<GameObject> obj) { objects_.push_back(std::move(obj)); }

GameObject& World::CreateObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *obj;
    ref.scene_ = activeScene_;
    Adopt(std::move(obj));
    if (parent) ref.GetTransform().SetParent(parent, false);
    return ref;
}

// Keeps the list sorted by order_. An append leaves existing indices alone; an insertion in the
// middle shifts them, and inserts_ tells a running Visit so.
void World::Insert(std::vector<Component*>& list, Component& c) {
    if (list.empty() || list.back()->order_ < c.order_) {
        list.push_back(&c);
        return;
    }
    const auto at = std::upper_bound(list.begin(), list.end(), c.order_,
                                     [](std::uint64_t order, const Component* e) { return order < e->order_; });
    list.insert(at, &c);
    ++inserts_;
}

void World::Register(GameObject& obj, Component& c, bool deferAwake) {
    // Plain orders are 2^24 apart, which leaves room for late builds: after a place reserved as 5
    // << 24, components get (5 << 24) + 1, + 2 and so on, all below 6 << 24.
    c.order_ = placing_ ? ++*placing_ : nextOrder_++ << kOrderSubBits;
    Insert(components_, c);
    const unsigned hooks = c.OverriddenHooks();
    if (hooks & kHookUpdate) Insert(updaters_, c);
    if (hooks & kHookFixedUpdate) Insert(fixedUpdaters_, c);
    if (!deferAwake) RefreshActivation(obj);
}

// placing_ points into this object, so guards must end in the reverse order of their making; each
// one puts back the guard before it. Numbering starts from the reserved value, so use a
// reservation for one guard only.
World::PlaceAfter::PlaceAfter(std::uint64_t reserved) : place_(reserved), previous_(TheWorld().placing_) {
    TheWorld().placing_ = &place_;
}

World::PlaceAfter::~PlaceAfter() { TheWorld().placing_ = previous_; }

World::BuildGuard::BuildGuard() { TheWorld().building_++; }

// held_ lets an early Release and the destructor count down once between them. Nothing is
// refreshed here: the builder calls RefreshActivation after the last guard is released.
void World::BuildGuard::Release() {
    if (held_) TheWorld().building_--;
    held_ = false;
}

void World::RefreshActivation(GameObject& root) {
    if (building_ > 0) return;
    // Pre-order: parents before children, components in their order.
    const bool active = root.ActiveInHierarchy() && !root.destroyed_;
    // Comes before the child list is copied below, so that children built now are activated in
    // this same pass.
    if (active && root.deferred_) SceneLoader::BuildDeferredChildren(root);
    // By index, with the size read each time, because a hook may add components and move the
    // vector's storage.
    for (std::size_t i = 0; i < root.components_.size(); ++i) {
        Component* c = root.components_[i].get();
        if (c->destroyed_) continue;
        if (active && !c->awoken_) {
            // Set before the hook, so that a nested refresh started by Awake does not call it
            // again.
            c->awoken_ = true;
            Invoke(*c, "Awake", &Component::Awake);
        }
        // Worked out after Awake, which may have disabled or destroyed the component.
        const bool want = active && c->enabled_ && !c->destroyed_;
        if (want && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            Invoke(*c, "OnEnable", &Component::OnEnable);
            // Switching off and on before Start queues the component twice; RunStarts drops the
            // second entry by its started_ test.
            if (!c->started_) startQueue_.push_back(RefTo(c));
        } else if (!want && c->enabledCalled_) {
            c->enabledCalled_ = false;
            Invoke(*c, "OnDisable", &Component::OnDisable);
        }
        // Only an inactive object stops routines; disabling a component on an active object leaves
        // them running.
        if (!active) Routines().StopOwnedBy(c);
    }
    // Children may be added or re-parented by the hooks: walk a copy, kept
    // on one stack for every level (objects are shown and hidden in play).
    const std::size_t base = walk_.size();
    const auto& children = root.GetTransform().Children();
    walk_.insert(walk_.end(), children.begin(), children.end());
    const std::size_t end = walk_.size();
    // Deeper calls push above `end` and cut back to it, so this level's range stays put. They may
    // move the storage, hence indices rather than iterators.
    for (std::size_t i = base; i < end; ++i) RefreshActivation(walk_[i]->GetGameObject());
    walk_.resize(base);
}

void World::RunStarts() {
    // Start may create components that queue their own Start: loop until empty.
    // The two lists trade places, so that neither gives its storage back.
    while (!startQueue_.empty()) {
        startRunning_.swap(startQueue_);
        for (auto& r : startRunning_) {
            Component* c = r.Get();
            // A component that is switched off at this point loses its entry; its next OnEnable
            // queues it again, as started_ is still false.
            if (!c || c->started_ || c->destroyed_ || !c->IsActiveAndEnabled()) continue;
            c->started_ = true;
            Invoke(*c, "Start", &Component::Start);
        }
        startRunning_.clear();
    }
}

template <class Want, class Call> void World::Visit(const std::vector<Component*>& list, Want want, Call call) {
    // With nextOrder_ at 5 the limit is 5 << 24, exactly the order the next appended component
    // gets, so that one is left out.
    const std::uint64_t madeBefore = nextOrder_ << kOrderSubBits;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c->order_ >= madeBefore || !want(*c)) continue;
        const std::uint64_t order = c->order_;
        const std::uint64_t inserts = inserts_;
        call(*c);
        // Finds the visited component's place again by its order. If it was at index 3 and two
        // were placed before it, it is now at 5, upper_bound gives 6, and i becomes 5 so that the
        // loop's ++i goes on at 6. Erasing is not counted in inserts_, so lists must not shrink
        // during a visit.
        if (inserts_ != inserts)
            i = static_cast<std::size_t>(std::upper_bound(list.begin(), list.end(), order,
                                                          [](std::uint64_t o, const Component* e) { return o < e->order_; }) -
                                         list.begin()) - 1;
    }
}

// Components added during the pass wait for the next one: they have not started.
void World::RunUpdates() {
    Visit(updaters_, [](const Component& c) { return c.started_ && !c.destroyed_ && c.enabledCalled_; },
          [](Component& c) { Invoke(c, "Update", &Component::Update); });
}

void World::RunFixedUpdates() {
    Visit(fixedUpdaters_, [](const Component& c) { return c.started_ && !c.destroyed_ && c.enabledCalled_; },
          [](Component& c) { Invoke(c, "FixedUpdate", &Component::FixedUpdate); });
}

void World::ForEachActiveComponent(const std::function<void(Component&)>& f) {
    // Does not ask for started_, so components still waiting for Start are included.
    Visit(components_, [](const Component& c) { return !c.destroyed_ && c.enabledCalled_; }, f);
}

// No hook runs here, so this can be called while walking objects_. Repeated requests are harmless:
// DestroyNow returns early for an object already destroyed.
void World::RequestDestroy(GameObject& obj) {
    if (obj.destroyed_) return;
    obj.destroyRequested_ = true;
    destroyObjects_.push_back(RefTo(&obj));
}

void World::RequestDestroy(Component& c) {
    if (c.destroyed_) return;
    destroyComponents_.push_back(RefTo(&c));
}

namespace {
// Both callers run this after OnDisable and before they set destroyed_.
void DestroyHooks(Component& c) {
    if (c.IsDestroyed()) return;
    Routines().StopOwnedBy(&c);
}
}  // namespace

// Works on a copy of the child list, since hooks may re-parent. destroyed_ is set before the
// object's own hooks, so a nested call for the same object returns at once.
void World::DestroyNow(GameObject& obj) {
    if (obj.destroyed_) return;
    // Children first.
    const std::vector<Transform*> children = obj.GetTransform().Children();
    for (Transform* ch : children) DestroyNow(ch->GetGameObject());
    obj.destroyed_ = true;
    GameObject::NoteEnding();
    for (auto& up : obj.components_) {
        Component& c = *up;
        if (c.destroyed_) continue;
        if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            Invoke(c, "OnDisable", &Component::OnDisable);
        }
        DestroyHooks(c);
        c.destroyed_ = true;
        GameObject::NoteEnding();
        // A component that never had Awake gets no OnDestroy either.
        if (c.awoken_) Invoke(c, "OnDestroy", &Component::OnDestroy);
    }
}

void World::FlushDestroyed() {
    if (destroyObjects_.empty() && destroyComponents_.empty()) return;
    // Hooks may destroy more: drain until stable.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Ref<Component>> comps;
        // Swapped out so that hooks can queue further requests without disturbing this loop; the
        // outer loop picks those up.
        comps.swap(destroyComponents_);
        for (auto& r : comps) {
            Component* c = r.Get();
            if (!c || c->destroyed_) continue;
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                Invoke(*c, "OnDisable", &Component::OnDisable);
            }
            DestroyHooks(*c);
            c->destroyed_ = true;
            GameObject::NoteEnding();
            if (c->awoken_) Invoke(*c, "OnDestroy", &Component::OnDestroy);
        }
        std::vector<Ref<GameObject>> objs;
        objs.swap(destroyObjects_);
        for (auto& r : objs)
            if (GameObject* o = r.Get()) {
                DestroyNow(*o);
                // Takes the object out of the child list of a parent that may live on. Its
                // descendants need no such step, as they go with it.
                o->GetTransform().DetachFromParent();
            }
    }
    // Release: components first (from the dispatch list), then objects.
    const auto gone = [](Component* c) { return c->destroyed_; };
    // The test reads the component itself, so these lists are purged while the components still
    // exist.
    std::erase_if(components_, gone);
    std::erase_if(updaters_, gone);
    std::erase_if(fixedUpdaters_, gone);
    for (auto& o : objects_)
        if (!o->destroyed_)
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
}

// The flush drains the whole queue, so pending requests from other scenes are carried out here
// too.
void World::DestroyScene(int sceneHandle) {
    for (GameObject* r : Roots(sceneHandle)) RequestDestroy(*r);
    FlushDestroyed();
}

void World::DestroyAll() {
    for (auto& o : objects_)
        if (!o->GetTransform().Parent()) RequestDestroy(*o);
    FlushDestroyed();
}

// Retags the whole subtree. Roots, and so DestroyScene, no longer finds the object under its old
// handle.
void World::MakePersistent(GameObject& obj) {
    // Only roots persist; a child is moved to the root first.
    if (obj.GetTransform().Parent()) obj.GetTransform().SetParent(nullptr, true);
    std::vector<Transform*> stack{&obj.GetTransform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->GetGameObject().scene_ = kPersistentScene;
        for (Transform* c : t->Children()) stack.push_back(c);
    }
}

std::vector<GameObject*> World::Roots(int sceneHandle) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && !o->GetTransform().Parent() && o->scene_ == sceneHandle) out.push_back(o.get());
    return out;
}

}  // namespace ec
