#include "game/ear/instruments/InstrumentMoveBase.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/norm.hpp>
#include <nlohmann/json.hpp>
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/input/InputUpdateManager.h"

namespace ec::game {
namespace {
using TouchHandler = Callable<void(glm::vec2, bool)>;
constexpr glm::vec3 kWorldZ{0.0f, 0.0f, 1.0f};

// The step's share of the `pending` touch movement at `gain`, at most `limit`
// of the output; what is left waits for the next step (a flick sweeps through
// the elements on its way instead of jumping over them).
float TakeStep(float& pending, float gain, float limit) {
    if (!(gain > 0.0f)) {
        pending = 0.0f;
        return 0.0f;
    }
    const float backlog = limit * InstrumentMoveBase::kMaxStepsBehind / gain;
    pending = std::clamp(pending, -backlog, backlog);
    const float out = std::clamp(pending * gain, -limit, limit);
    pending -= out / gain;
    return out;
}
}  // namespace

void InstrumentMoveBase::Read(Fields& f) {
    f("modelTransform", modelTransform);
    f("zMaxPosition", zMaxPosition);
    f("rotationSpeed", rotationSpeed);
    f("moveSpeed", moveSpeed);
    // A negative maximum would put the upper bound of the clamp in Move below its lower bound 0,
    // which std::clamp does not allow.
    if (zMaxPosition < 0.0f) f.Fail("zMaxPosition", "should be zero or more (the entry depth is 0)");
    if (rotationSpeed < 0.0f) f.Fail("rotationSpeed", "should be zero or more");
    if (moveSpeed < 0.0f) f.Fail("moveSpeed", "should be zero or more");
}

void InstrumentMoveBase::InitData() {
    myRigidbody = RefTo(GetGameObject().GetComponent<Rigidbody>());
    // Captured before ResetData below, which writes this rotation back to the model.
    if (GameObject* model = modelTransform.Get()) modelRotation = model->GetTransform().LocalRotation();
    // Keeps a repeated InitData from adding the handler twice.
    if (!subscribed) {
        fw::InputUpdateManager::OnTouch().Add(TouchHandler::Bind<&InstrumentMoveBase::OnTouch>(this));
        subscribed = true;
    }
    ResetData();
}

void InstrumentMoveBase::OnDestroy() {
    if (subscribed) fw::InputUpdateManager::OnTouch().Remove(TouchHandler::Bind<&InstrumentMoveBase::OnTouch>(this));
    subscribed = false;
}

void InstrumentMoveBase::ResetData() {
    if (Rigidbody* body = myRigidbody.Get()) {
        const glm::vec3 p = body->Position();
        body->SetPosition({p.x, p.y, 0.0f});
    }
    if (GameObject* model = modelTransform.Get()) model->GetTransform().SetLocalRotation(modelRotation);
    xValueTouch = 0.0f;
    yValueTouch = 0.0f;
    pendingTouch = glm::vec2(0.0f);
    slowMoveSpeed = kSlowMoveSpeed;
    currentMoveSpeed = moveSpeed;
    currentRotationSpeed = rotationSpeed;
}

void InstrumentMoveBase::SetNormalMoveSpeed() {
    currentMoveSpeed = moveSpeed;
    currentRotationSpeed = rotationSpeed;
}

void InstrumentMoveBase::SetSlowMoveSpeed() { currentMoveSpeed = slowMoveSpeed; }

void InstrumentMoveBase::SetZeroMoveSpeed() {
    currentMoveSpeed = 0.0f;
    currentRotationSpeed = 0.0f;
}

void InstrumentMoveBase::OnTouch(glm::vec2 touchValue, bool isTouching) {
    xValueTouch = touchValue.x;
    yValueTouch = touchValue.y;
    // Kept only while it can steer: a drag made while the instrument comes in
    // must not jump it when it arrives.
    if (canUpdate) pendingTouch += touchValue;
    if (touching && !isTouching && canUpdate && trace::Enabled()) TracePose();
    touching = isTouching;
}

void InstrumentMoveBase::TracePose() const {
    const Rigidbody* body = myRigidbody.Get();
    if (!body) return;
    const glm::vec3 side = body->Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    trace::Write("instrument", {{"object", GetGameObject().Name()},
                                {"depth", body->Position().z},
                                {"turn", glm::degrees(std::atan2(side.y, side.x))}});
}

void InstrumentMoveBase::StartUpdateMovement() {
    canUpdate = true;
    canUpdateRotation = true;
    pendingTouch = glm::vec2(0.0f);
    // A stop followed by a start within one physics step would otherwise leave
    // the old routine alive beside the new one, steering twice per step.
    if (movementRoutine && !movementRoutine.Done()) StopRoutine(movementRoutine);
    movementRoutine = StartRoutine(UpdateMovement());
}

// The routine sees the flag when it next wakes and ends without another turn or move.
void InstrumentMoveBase::StopUpdateMovement() { canUpdate = false; }

Routine InstrumentMoveBase::UpdateMovement() {
    while (canUpdate) {
        Turn();
        Move();
        co_await NextPhysicsStep{};
    }
}

void InstrumentMoveBase::Turn() {
    Rigidbody* body = myRigidbody.Get();
    if (!canUpdateRotation || !body) {
        pendingTouch.x = 0.0f;
        return;
    }
    const float angle = TakeStep(pendingTouch.x, kReferenceFrameTime * currentRotationSpeed, kMaxTurnPerStep);
    body->MoveRotation(glm::angleAxis(glm::radians(angle), kWorldZ) * body->Rotation());
    // The normal speed caps the body's angular speed, also while a slower one is used.
    glm::vec3 w = body->AngularVelocity();
    const float m = glm::length(w);
    if (m > rotationSpeed && m > 0.0f) w *= rotationSpeed / m;
    body->SetAngularVelocity(w);
}

void InstrumentMoveBase::Move() {
    Rigidbody* body = myRigidbody.Get();
    if (!body) return;
    const glm::vec3 forward = body->Rotation() * kWorldZ;
    const glm::vec3 d = forward * TakeStep(pendingTouch.y, kReferenceFrameTime * currentMoveSpeed, kMaxMovePerStep);
    const glm::vec3 p = body->Position();
    const float z = std::clamp(p.z + d.z, 0.0f, zMaxPosition);
    if (z != p.z + d.z) pendingTouch.y = 0.0f;  // pushed against an end: nothing left to follow
    body->MovePosition({p.x, p.y, z});
}

}  // namespace ec::game
