// Components that turn the engine's trigger notifications into subscribable
// callbacks. Put one on an object with a collider (or on the body the
// collider moves with) and Subscribe a Callable taking the other collider:
// TriggerEnterListener calls it when a trigger contact starts,
// TriggerStayListener at each physics step while it lasts, TriggerExitListener
// when it ends (also when one of the colliders is disabled or destroyed).
//
// Not here: the 2D variants and the collision (solid contact) variants. The
// engine has no 2D physics, and its collision world reports trigger contacts
// only, so there would be nothing to listen to.
#pragma once
#include "engine/core/Multicast.h"
#include "engine/scene/Component.h"

namespace ec::fw {

class TriggerEventListener : public Component {
public:
    using Action = Callable<void(Collider&)>;

    // Appends the callback (duplicates allowed).
    void Subscribe(const Action& action) { TriggerAction.Add(action); }
    // Removes its last occurrence; nothing if absent.
    void Unsubscribe(const Action& action) { TriggerAction.Remove(action); }

    // The combined callback; empty does nothing.
    Multicast<Collider&> TriggerAction;
};

class TriggerEnterListener : public TriggerEventListener {
    EC_COMPONENT(TriggerEnterListener)
public:
    void OnTriggerEnter(Collider& other) override { TriggerAction(other); }
};

class TriggerStayListener : public TriggerEventListener {
    EC_COMPONENT(TriggerStayListener)
public:
    void OnTriggerStay(Collider& other) override { TriggerAction(other); }
};

class TriggerExitListener : public TriggerEventListener {
    EC_COMPONENT(TriggerExitListener)
public:
    void OnTriggerExit(Collider& other) override { TriggerAction(other); }
};

}  // namespace ec::fw
