/*
 * Ties a collider's life and field changes to the run's collision world, which re-reads a joined
 * collider only once Touch() has listed it.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace ec {

Rigidbody* Collider::AttachedRigidbody() const { return GetGameObject().GetComponentInParent<Rigidbody>(); }

void Collider::SetIsTrigger(bool on) {
    if (on == isTrigger_) return;
    isTrigger_ = on;
    Touch();
}

void Collider::Touch() {
    changed_ = ++changes_;
    // Outside the world there is nothing to notify: joining reads the whole shape anyway.
    if (slot_ >= 0) ThePhysics().Changed(*this);
}

void Collider::Read(Fields& f) {
    f("isTrigger", isTrigger_);
    Touch();
}

void Collider::OnEnable() { ThePhysics().Add(*this); }

void Collider::OnDisable() { ThePhysics().Remove(*this); }

}  // namespace ec
