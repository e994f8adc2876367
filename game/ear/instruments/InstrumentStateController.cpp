/*
 * Runs an instrument's entry and exit as two chains of tweens. ActivateInstrument resets the
 * instrument and its two helper components, grows the model, and lets the tween's completion start
 * the steering. InstrumentMoveBack stops the steering, slides the object out, and lets completion
 * decide what follows. The activateNextInstrument flag carries the caller's wish across that
 * slide.
 */
#include "game/ear/instruments/InstrumentStateController.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/core/PubSubManager.h"
#include "game/core/events/EarEvents.h"
#include "game/ear/instruments/IInstrumentMove.h"
#include "game/ear/instruments/InstrumentCollectBase.h"
#include "game/ear/instruments/NextInstrumentRequest.h"
#include "game/progression/EarLevelManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(InstrumentStateController);

void InstrumentStateController::Read(Fields& f) {
    f("modelTransform", modelTransform);
    f("sphereTrigger", sphereTrigger);
    f("instrumentType", instrumentType);
    f("earElementParent", earElementParent);
    f("initZRotation", initZRotation);
}

Transform* InstrumentStateController::EarElementParent() const {
    GameObject* o = earElementParent.Get();
    return o ? &o->GetTransform() : nullptr;
}

// Both lookups may find nothing, so each later use of these pointers tests for null.
void InstrumentStateController::InitData() {
    moveController = GetGameObject().GetComponent<IInstrumentMove>();
    instrumentCollectBase = GetGameObject().GetComponent<InstrumentCollectBase>();
    // The elements it takes are held under it: room for more than a level has.
    if (Transform* holder = EarElementParent()) holder->ReserveChildren(kHeldElementsRoom);
    ResetData();
}

// Runs at creation and at the start of each activation, so it also undoes what the last exit left:
// the disabled trigger and the flag.
void InstrumentStateController::ResetData() {
    if (GameObject* model = modelTransform.Get()) model->GetTransform().SetLocalScale(glm::vec3(0.0f));
    if (Collider* trigger = sphereTrigger.Get()) trigger->SetEnabled(true);
    activateNextInstrument = false;
    const glm::quat start = Transform::EulerToQuat({0.0f, 0.0f, initZRotation});
    // Through the body, so that no physics move left from before overrides it.
    if (auto* body = GetGameObject().GetComponent<Rigidbody>()) body->SetRotation(start);
    else GetTransform().SetRotation(start);
}

void InstrumentStateController::ActivateInstrument() {
    ResetData();
    if (moveController) moveController->ResetData();
    if (instrumentCollectBase) instrumentCollectBase->ResetData();
    if (GameObject* model = modelTransform.Get()) {
        Tweens::Scale(model->GetTransform(), glm::vec3(1.0f), kGrowDuration)
            .SetEase(Ease::OutBack)
            .SetDelay(kGrowDelay)
            .SetLink(*this)
            .OnComplete([this] { InstrumentActivated(); });
    } else {
        // Without a model there is nothing to grow, yet steering still starts after the same 0.5 +
        // 0.3 = 0.8 s.
        Tweens::DelayedCall(kGrowDelay + kGrowDuration, [this] { InstrumentActivated(); }, false).SetLink(*this);
    }
    // Set at once, while the growth is still waiting, so the instrument is already current before
    // it can be steered.
    EarLevelManager::SetCurrentInstrument(RefTo(this), earElementParent);
}

void InstrumentStateController::InstrumentActivated() {
    if (moveController) moveController->StartUpdateMovement();
}

void InstrumentStateController::InstrumentMoveBack(bool activateNext) {
    activateNextInstrument = activateNext;
    if (Collider* trigger = sphereTrigger.Get()) trigger->SetEnabled(false);
    // Must stop before the slide: InstrumentMoveBase clamps z to 0 or more in each step and would
    // work against the move to -1.
    if (moveController) moveController->StopUpdateMovement();
    Tweens::MoveZ(GetTransform(), kOutsideZ, kMoveBackDuration)
        .SetEase(Ease::InBack)
        .SetDelay(kMoveBackDelay)
        .SetLink(*this)
        .OnComplete([this] { InstrumentOutSide(); });
}

void InstrumentStateController::InstrumentOutSide() {
    GetGameObject().SetActive(false);
    // A pending request wins over bringing this instrument back. The early return also skips the
    // shrink, which would compete with a new growth of the same model.
    if (!NextInstrumentRequest::Pending() && activateNextInstrument) {
        fw::PubSubManager::Publish(ActivateNextInstrumentEvent{});
        fw::PubSubManager::Publish(ClearEarElementsCollectedEvent{});
        return;
    }
    if (GameObject* model = modelTransform.Get())
        Tweens::Scale(model->GetTransform(), glm::vec3(0.0f), kShrinkDuration).SetEase(Ease::InBack);
}

}  // namespace ec::game
