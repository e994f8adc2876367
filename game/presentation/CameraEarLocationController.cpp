/*
 * Flies the camera rig in when the scene starts and out when the level ends, and turns points of
 * those flights into signals for the rest of the game. InitData places the rig before
 * RunActivateAnimation starts the flight in, whose update callback announces the arrival through
 * CameraOnPosition. Either level-end event leads to DeactivateCamera, and the end of that flight
 * starts the fade. Shakes act on the rig's scale and flights on its position, so both can run at
 * once.
 */
#include "game/presentation/CameraEarLocationController.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/core/PubSubManager.h"
#include "framework/flow/FadeGameManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(CameraEarLocationController);

using fw::PubSubManager;

namespace {
fw::NonParameterizedAction Deactivate(CameraEarLocationController* c) {
    return fw::NonParameterizedAction::Bind<&CameraEarLocationController::DeactivateCamera>(c);
}
fw::ParameterizedAction<ShakeCameraEvent> Shake(CameraEarLocationController* c) {
    return fw::ParameterizedAction<ShakeCameraEvent>::Bind<&CameraEarLocationController::ShakeCamera>(c);
}
}  // namespace

void CameraEarLocationController::Read(Fields& f) {
    CameraController::Read(f);
    f("initPosition", initPosition);
    f("minZPosition", minZPosition);
}

void CameraEarLocationController::InitData() {
    // Success and failure share one handler but are separate registrations, so OnDestroy has to
    // remove both.
    PubSubManager::RegisterListener<game::EarLevelDoneEvent>(Deactivate(this));
    PubSubManager::RegisterListener<game::EarLevelFailedEvent>(Deactivate(this));
    PubSubManager::RegisterListener<game::ShakeCameraEvent>(Shake(this));
    // The flight in is given only a target, so its starting point is the position set here.
    CameraTransform().SetPosition(initPosition);
    cameraOnPosition = false;
}

void CameraEarLocationController::OnDestroy() {
    PubSubManager::UnregisterListener<game::EarLevelDoneEvent>(Deactivate(this));
    PubSubManager::UnregisterListener<game::EarLevelFailedEvent>(Deactivate(this));
    PubSubManager::UnregisterListener<game::ShakeCameraEvent>(Shake(this));
}

void CameraEarLocationController::RunActivateAnimation() {
    const Tween flight = Tweens::Move(CameraTransform(), {0.0f, 0.0f, minZPosition}, kFlightDuration)
                             .SetEase(Ease::InOutBack)
                             .SetDelay(kFlightInDelay)
                             .SetLink(*this);
    // The announcement goes by the flight's time, whatever the eased position
    // is then. The flight's own handle is asked: moveTween may already hold
    // the return flight.
    flight.OnUpdate([this, flight] {
        // 0.6 of 1.5 s is 0.9 s into the movement. The condition stays true on later updates, and
        // CameraOnPosition drops the repeats.
        if (flight.ElapsedPercentage(false) >= kOnPositionFraction) CameraOnPosition();
    });
    moveTween = flight;
}

void CameraEarLocationController::CameraOnPosition() {
    if (cameraOnPosition) return;
    // Set before publishing, so a listener that leads back here does not cause a second event.
    cameraOnPosition = true;
    PubSubManager::Publish(game::EarCameraOnPositionEvent{});
}

void CameraEarLocationController::ShakeCamera(game::ShakeCameraEvent data) {
    shakeTween.Kill();
    // The one strength value is used for x, y and z alike.
    shakeTween = Tweens::ShakeScale(CameraTransform(), data.Duration, glm::vec3(data.Strength), kShakeVibrato,
                                    kShakeRandomness, true)
                     .SetEase(Ease::InOutExpo);
}

// The rig waits 1.5 s and flies for 1.5 s, so the fade starts about 3 s after the event. The
// flight in ends 2 s after it was created, so the two flights overlap only if the level ends
// within the first 0.5 s. The link ties the tween to this component, whose method the completion
// callback calls.
void CameraEarLocationController::DeactivateCamera() {
    // The flight in, if still running, is left to finish.
    moveTween = Tweens::Move(CameraTransform(), initPosition, kFlightDuration)
                    .SetEase(Ease::InOutBack)
                    .SetDelay(kFlightBackDelay)
                    .SetLink(*this)
                    .OnComplete([this] { CameraDeactivated(); });
}

// FadeIn is the fade that covers the screen, so it starts only once the rig is back.
void CameraEarLocationController::CameraDeactivated() { fw::FadeGameManager::StartGameFade(fw::FadeType::FadeIn); }

}  // namespace ec::game
