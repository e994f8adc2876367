// Steering of an instrument in the ear, shared by all four instruments: a
// vertical drag pushes it deeper or pulls it out along the world z axis
// (between the entry depth 0 and zMaxPosition), a horizontal drag turns it
// about the world z axis. The touch movement arrives once per frame through
// InputUpdateManager::OnTouch; the movement itself is made in the physics
// step, as physics moves of the instrument's Rigidbody, so its trigger meets
// the ear elements. Subclasses add instrument-specific touches (the brush's
// spinning head, the laser's beam switch); they never change the clamp.
//
//   {"type": "HookIMoveController", "modelTransform": "Hook/Model",
//    "zMaxPosition": 2.8, "rotationSpeed": 2.16, "moveSpeed": 0.05}
//
// Not here: bringing the instrument in and out (InstrumentStateController),
// what it does to elements (the collection components).
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/ear/instruments/IInstrumentMove.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class InstrumentMoveBase : public Component, public IInstrumentMove {
public:
    // Authored.
    Ref<GameObject> modelTransform;  // the visible model
    float zMaxPosition = 2.8f;       // deepest world z; the shallowest is 0
    // Degrees per second per unit of horizontal touch movement; also the cap
    // on the body's angular speed.
    float rotationSpeed = 2.16f;
    // World units per second per unit of vertical touch movement.
    float moveSpeed = 0.05f;

    static constexpr float kSlowMoveSpeed = 0.001f;

    // IInstrumentMove.
    bool CanUpdate() const final { return canUpdate; }
    void SetCanUpdate(bool value) final { canUpdate = value; }
    bool CanUpdateRotation() const final { return canUpdateRotation; }
    void SetCanUpdateRotation(bool value) final { canUpdateRotation = value; }
    float XValueTouch() const final { return xValueTouch; }
    void SetXValueTouch(float value) final { xValueTouch = value; }
    float YValueTouch() const final { return yValueTouch; }
    void SetYValueTouch(float value) final { yValueTouch = value; }
    void StartUpdateMovement() override;
    void StopUpdateMovement() override;
    void ResetData() override;
    void SetNormalMoveSpeed() final;
    void SetSlowMoveSpeed() final;
    void SetZeroMoveSpeed() final;

    // The touch callback: the movement of the last frame and whether the
    // screen is touched (the flag is not used for steering).
    void OnTouch(glm::vec2 touchValue, bool isTouching);

    // Readable for the Ear screen, the bot and tests.
    float CurrentMoveSpeed() const { return currentMoveSpeed; }
    float CurrentRotationSpeed() const { return currentRotationSpeed; }
    Rigidbody* Body() const { return myRigidbody.Get(); }
    glm::quat ModelRotation() const { return modelRotation; }

    void Read(Fields& f) override;
    void Awake() override { InitData(); }
    void OnDestroy() override;

protected:
    // Finds the body, captures the model's rest rotation, subscribes to touch
    // and resets.
    virtual void InitData();
    // Turns and moves now, then once per physics step until CanUpdate is false.
    Routine UpdateMovement();
    void Turn();
    void Move();

    float xValueTouch = 0.0f;
    float yValueTouch = 0.0f;
    bool canUpdate = false;
    bool canUpdateRotation = false;
    float currentMoveSpeed = 0.0f;
    float currentRotationSpeed = 0.0f;
    float slowMoveSpeed = kSlowMoveSpeed;
    glm::quat modelRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Ref<Rigidbody> myRigidbody;

private:
    RoutineHandle movementRoutine;
    bool subscribed = false;
};

}  // namespace ec::game
