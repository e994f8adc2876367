#include "game/presentation/CameraRoomLocationController.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/tween/Tweens.h"
#include "framework/core/PubSubManager.h"
#include "framework/core/events/RoomEvents.h"
#include "framework/flow/FadeGameManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(CameraRoomLocationController);

using fw::NonParameterizedAction;
using fw::PubSubManager;

namespace {
NonParameterizedAction OnFocusOnEar(CameraRoomLocationController* c) {
    return NonParameterizedAction::Bind<&CameraRoomLocationController::FocusOnEar>(c);
}
NonParameterizedAction OnSpawnCharacter(CameraRoomLocationController* c) {
    return NonParameterizedAction::Bind<&CameraRoomLocationController::FocusOnSpawnCharacter>(c);
}
}  // namespace

void CameraRoomLocationController::Read(Fields& f) {
    CameraController::Read(f);
    f("initScale", initScale);
    f("initRotation", initRotation);
    f("earRotation", earRotation);
    f("xMovePosition", xMovePosition);
}

void CameraRoomLocationController::InitData() {
    Transform& rig = CameraTransform();
    rig.SetLocalScale(glm::vec3(initScale));
    rig.SetEulerAngles({0.0f, initRotation, 0.0f});
    PubSubManager::RegisterListener<fw::FocusOnEarEvent>(OnFocusOnEar(this));
    PubSubManager::RegisterListener<fw::SpawnCharacterEvent>(OnSpawnCharacter(this));
}

void CameraRoomLocationController::OnDestroy() {
    PubSubManager::UnregisterListener<fw::FocusOnEarEvent>(OnFocusOnEar(this));
    PubSubManager::UnregisterListener<fw::SpawnCharacterEvent>(OnSpawnCharacter(this));
}

void CameraRoomLocationController::RunActivateAnimation() {
    Transform& rig = CameraTransform();
    Tweens::Scale(rig, 1.0f, kZoomDuration)
        .SetEase(Ease::InFlash)
        .SetDelay(kZoomDelay)
        .SetLink(*this)
        .OnComplete([this] { StartAnimationDone(); });
    Tweens::Rotate(rig, glm::vec3(0.0f), kZoomDuration, RotateMode::Fast).SetEase(Ease::InOutFlash).SetDelay(kTurnDelay);
}

void CameraRoomLocationController::StartAnimationDone() {
    PubSubManager::Publish(fw::CameraStartAnimationDoneEvent{});
    scaleTween = Tweens::Scale(CameraTransform(), kBreathScale, kBreathDuration)
                     .SetEase(Ease::InOutFlash)
                     .SetLoops(-1, LoopType::Yoyo);
}

void CameraRoomLocationController::FocusOnSpawnCharacter() {
    moveTween = Tweens::MoveX(CameraTransform(), xMovePosition, kPanDuration)
                    .SetEase(Ease::InOutSine)
                    .SetLink(*this)
                    .OnComplete([this] {
                        moveTween = Tweens::MoveX(CameraTransform(), 0.0f, kPanBackDuration)
                                        .SetEase(Ease::InOutSine)
                                        .SetDelay(kPanBackDelay);
                    });
}

void CameraRoomLocationController::FocusOnEar() {
    scaleTween.Kill();
    Tweens::DelayedCall(kFadeDelay, [] { fw::FadeGameManager::StartGameFade(fw::FadeType::FadeIn); }).SetLink(*this);
    Transform& rig = CameraTransform();
    Tweens::Rotate(rig, {0.0f, earRotation, 0.0f}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::InOutFlash).SetDelay(0.1f);
    Tweens::MoveY(rig, kEarHeight, 1.0f).SetEase(Ease::InOutFlash).SetDelay(0.1f);
    scaleTween = Tweens::Scale(rig, kEarScale, 2.0f).SetEase(Ease::InOutBack).SetDelay(0.3f);
}

}  // namespace ec::game
