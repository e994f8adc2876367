/*
 * Holds a requested pose until the physics step, then writes it to the object's transform. A move
 * call records the target and the velocity it implies; ApplyMoves consumes the target and zeroes
 * the velocity of whichever kind had none.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"

namespace ec {

EC_REGISTER_COMPONENT(Rigidbody);

glm::vec3 Rigidbody::Position() const { return GetTransform().Position(); }
glm::quat Rigidbody::Rotation() const { return GetTransform().Rotation(); }

void Rigidbody::SetPosition(const glm::vec3& p) {
    pendingPosition_.reset();
    GetTransform().SetPosition(p);
}

void Rigidbody::SetRotation(const glm::quat& q) {
    pendingRotation_.reset();
    GetTransform().SetRotation(q);
}

void Rigidbody::MovePosition(const glm::vec3& p) {
    pendingPosition_ = p;
    // Measured from the pose at this call, so a repeated request replaces the velocity too. Moving
    // 0.1 units with a 0.02 s step gives 5 units per second.
    velocity_ = (p - Position()) / Time::kFixedDeltaTime;
}

void Rigidbody::MoveRotation(const glm::quat& q) {
    const glm::quat target = glm::normalize(q);
    pendingRotation_ = target;
    // The shortest turn from here to there, over one step.
    glm::quat delta = target * glm::inverse(Rotation());
    // q and -q are the same rotation; a negative w is the long way round. A 270 degree delta
    // becomes 90 degrees about the opposite axis.
    if (delta.w < 0.0f) delta = -delta;
    const float angle = 2.0f * std::atan2(glm::length(glm::vec3(delta.x, delta.y, delta.z)), delta.w);
    const glm::vec3 axis = glm::vec3(delta.x, delta.y, delta.z);
    const float len = glm::length(axis);
    // With almost no turn the axis has no length, and dividing by it would give NaN.
    angularVelocity_ = len > 1e-9f ? Clamped(axis / len * (angle / Time::kFixedDeltaTime)) : glm::vec3(0.0f);
}

glm::vec3 Rigidbody::Clamped(const glm::vec3& w) const {
    const float m = glm::length(w);
    const float cap = std::max(0.0f, maxAngularVelocity);
    // Scaling keeps the axis: 10 rad/s under a cap of 7 is multiplied by 0.7.
    return m > cap && m > 0.0f ? w * (cap / m) : w;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) { angularVelocity_ = Clamped(w); }

void Rigidbody::ApplyMoves(float) {
    if (pendingRotation_) GetTransform().SetRotation(*pendingRotation_);
    else angularVelocity_ = glm::vec3(0.0f);
    if (pendingPosition_) GetTransform().SetPosition(*pendingPosition_);
    else velocity_ = glm::vec3(0.0f);
    pendingPosition_.reset();
    pendingRotation_.reset();
}

void Rigidbody::Read(Fields& f) {
    f("isKinematic", isKinematic);
    f("maxAngularVelocity", maxAngularVelocity);
    if (!isKinematic) f.Fail("isKinematic", "should be true: bodies here are kinematic only");
    if (maxAngularVelocity < 0.0f) f.Fail("maxAngularVelocity", "should be zero or more");
}

void Rigidbody::OnEnable() { ThePhysics().Add(*this); }

void Rigidbody::OnDisable() {
    ThePhysics().Remove(*this);
    // A move still waiting here must not be applied after the body is enabled again.
    pendingPosition_.reset();
    pendingRotation_.reset();
    velocity_ = angularVelocity_ = glm::vec3(0.0f);
}

}  // namespace ec
