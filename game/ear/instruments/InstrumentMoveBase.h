// Steering of an instrument in the ear, shared by all four instruments: a
// vertical drag pushes it deeper or pulls it out along the world z axis
// (between the entry depth 0 and zMaxPosition), a horizontal drag turns it
// about the world z axis. The touch movement arrives once per frame through
// InputUpdateManager::OnTouch; the movement itself is made in the physics
// step, as physics moves of the instrument's Rigidbody, so its trigger meets
// the ear elements. Every bit of finger movement steers exactly once: what
// came in since the last step is applied in the next one, however many
// frames or steps there were between (a frame with no step loses nothing, a
// frame with two steps does not steer twice), at the gain of one 1/60 s
// frame per step, so a drag moves the tip as far at any frame rate. A step
// moves at most kMaxTurnPerStep and kMaxMovePerStep; the rest of a fast drag
// follows in the next steps. Subclasses add instrument-specific touches (the brush's
// spinning head, the laser's beam switch); they never change the clamp. They
// are BrushIMoveController, HookIMoveController, TweezerMoveController and
// LaserMoveController: one kind, whatever the "I" in two of the names.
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

    // The gain of the movement of one frame at the 60 frames a second the
    // speeds were tuned at.
    static constexpr float kReferenceFrameTime = 1.0f / 60.0f;
    // The most one step turns or moves: well under a tip's reach (about ±20°
    // and ±0.18 deep), so that no drag is fast enough to pass an element by.
    static constexpr float kMaxTurnPerStep = 10.0f;
    static constexpr float kMaxMovePerStep = 0.12f;
    // A drag's backlog is kept up to this many steps' worth; a flick beyond is lost.
    static constexpr float kMaxStepsBehind = 12.0f;


    static constexpr float kSlowMoveSpeed = 0.001f;

    // IInstrumentMove.
    bool CanUpdate() const final { return canUpdate; }
    void SetCanUpdate(bool value) final { canUpdate = value; }
    bool CanUpdateRotation() const final { return canUpdateRotation; }
    void SetCanUpdateRotation(bool value) final { canUpdateRotation = value; }
    float XValueTouch() const final { return xValueTouch; }
    // A value written here is the movement the next step applies.
    void SetXValueTouch(float value) final { xValueTouch = value, pendingTouch.x = value; }
    float YValueTouch() const final { return yValueTouch; }
    void SetYValueTouch(float value) final { yValueTouch = value, pendingTouch.y = value; }
    void StartUpdateMovement() override;
    void StopUpdateMovement() override;
    void ResetData() override;
    void SetNormalMoveSpeed() final;
    void SetSlowMoveSpeed() final;
    void SetZeroMoveSpeed() final;

    // The touch callback: the movement of the last frame and whether the
    // screen is touched (steering ignores the flag; a lift writes the pose to
    // the trace as {"kind": "instrument", "object", "depth", "turn"}).
    void OnTouch(glm::vec2 touchValue, bool isTouching);

    // Readable for the Ear screen, the bot and tests.
    float CurrentMoveSpeed() const final { return currentMoveSpeed; }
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
    glm::vec2 pendingTouch{0.0f};  // movement since the last step, not yet applied
    bool canUpdate = false;
    bool canUpdateRotation = false;
    float currentMoveSpeed = 0.0f;
    float currentRotationSpeed = 0.0f;
    float slowMoveSpeed = kSlowMoveSpeed;
    glm::quat modelRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Ref<Rigidbody> myRigidbody;

private:
    void TracePose() const;

    RoutineHandle movementRoutine;
    bool subscribed = false;
    bool touching = false;
};

}  // namespace ec::game
