// A kinematic body: the colliders on its object and below move with it, and
// code moves it with physics moves. MovePosition/MoveRotation ask for a pose
// that the next physics step gives the object's transform (the last request
// of each kind wins); SetPosition/SetRotation teleport at once and drop a
// pending move of that kind. Velocities are what the moves imply: the last
// move's delta over the fixed step, zero once a step passes without a move.
// The angular velocity's magnitude never exceeds maxAngularVelocity (radians
// per second); the move itself is always made in full. There are no forces,
// no gravity and no collision response.
//
//   {"type": "Rigidbody", "maxAngularVelocity": 7}
#pragma once
#include <optional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include "engine/scene/Component.h"

namespace ec {

class Rigidbody final : public Component {
    EC_COMPONENT(Rigidbody)
public:
    bool isKinematic = true;  // always true: the world has no dynamics
    float maxAngularVelocity = 7.0f;

    // The body's pose: its object's world position and rotation.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);

    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& q);

    // World units per second; radians per second about a world axis.
    glm::vec3 Velocity() const { return velocity_; }
    glm::vec3 AngularVelocity() const { return angularVelocity_; }
    // Clamped to maxAngularVelocity.
    void SetAngularVelocity(const glm::vec3& w);

    void Read(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    // Gives the transform the pending moves; called by the physics step.
    void ApplyMoves(float dt);
    glm::vec3 Clamped(const glm::vec3& w) const;

    std::optional<glm::vec3> pendingPosition_;
    std::optional<glm::quat> pendingRotation_;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    bool registered_ = false;
};

}  // namespace ec
