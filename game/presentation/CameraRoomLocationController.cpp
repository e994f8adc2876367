/*
 * Runs the Room camera's opening zoom, its idle breathing, the pan to a new patient and the swing
 * onto the ear. Most motion is tweened on the rig; during the swing FrameEar also writes the world
 * pose of the drawing camera below it, blending from where the rig would carry it to a spot in
 * front of the chosen ear. FocusOnEar sets this up in a fixed order: find the view, pick the ear,
 * save the view's local pose, then start the per-frame tween. scaleTween holds first the breathing
 * and later the zoom of the swing.
 */
#include "game/presentation/CameraRoomLocationController.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/core/PubSubManager.h"
#include "framework/flow/FadeGameManager.h"
#include "game/core/events/RoomEvents.h"
#include "game/presentation/CharacterEar.h"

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
    f("patientsContainer", patientsContainer);
    f("earViewDistance", earViewDistance);
    f("earViewTime", earViewTime);
    // Written as a negated comparison so that a NaN is rejected too.
    if (!(earViewDistance > 0.0f)) f.Fail("earViewDistance", "should be above 0");
    // FrameEar divides by earViewTime - kSwingDelay, which must therefore be above zero.
    if (!(earViewTime > kSwingDelay)) f.Fail("earViewTime", "should be after the swing starts (0.1 s)");
}

void CameraRoomLocationController::InitData() {
    Transform& rig = CameraTransform();
    rig.SetLocalScale(glm::vec3(initScale));
    rig.SetEulerAngles({0.0f, initRotation, 0.0f});
    PubSubManager::RegisterListener<game::FocusOnEarEvent>(OnFocusOnEar(this));
    PubSubManager::RegisterListener<game::SpawnCharacterEvent>(OnSpawnCharacter(this));
}

void CameraRoomLocationController::OnDestroy() {
    PubSubManager::UnregisterListener<game::FocusOnEarEvent>(OnFocusOnEar(this));
    PubSubManager::UnregisterListener<game::SpawnCharacterEvent>(OnSpawnCharacter(this));
}

void CameraRoomLocationController::RunActivateAnimation() {
    Transform& rig = CameraTransform();
    // The zoom ends at 0.5 + 1.5 = 2.0 s and the turn below at 0.3 + 1.5 = 1.8 s, so the rig has
    // stopped turning when StartAnimationDone runs.
    Tweens::Scale(rig, 1.0f, kZoomDuration)
        .SetEase(Ease::InFlash)
        .SetDelay(kZoomDelay)
        .SetLink(*this)
        .OnComplete([this] { StartAnimationDone(); });
    Tweens::Rotate(rig, glm::vec3(0.0f), kZoomDuration, RotateMode::Fast).SetEase(Ease::InOutFlash).SetDelay(kTurnDelay);
}

void CameraRoomLocationController::StartAnimationDone() {
    PubSubManager::Publish(game::CameraStartAnimationDoneEvent{});
    // The loop has no end of its own, so its handle is kept for FocusOnEar to stop it.
    scaleTween = Tweens::Scale(CameraTransform(), kBreathScale, kBreathDuration)
                     .SetEase(Ease::InOutFlash)
                     .SetLoops(-1, LoopType::Yoyo);
}

void CameraRoomLocationController::FocusOnSpawnCharacter() {
    moveTween = Tweens::MoveX(CameraTransform(), xMovePosition, kPanDuration)
                    .SetEase(Ease::InOutSine)
                    .SetLink(*this)
                    .OnComplete([this] {
                        // The return leg replaces the finished one in moveTween, so MoveTween
                        // gives the leg in progress. The whole pan takes 0.5 + 0.6 + 3.0 = 4.1 s.
                        moveTween = Tweens::MoveX(CameraTransform(), 0.0f, kPanBackDuration)
                                        .SetEase(Ease::InOutSine)
                                        .SetDelay(kPanBackDelay);
                    });
}

void CameraRoomLocationController::FocusOnEar() {
    // The endless breathing would otherwise fight the zoom below over the rig's scale.
    scaleTween.Kill();
    Tweens::DelayedCall(kFadeDelay, [] { fw::FadeGameManager::StartGameFade(fw::FadeType::FadeIn); }).SetLink(*this);
    Transform& rig = CameraTransform();
    Tweens::Rotate(rig, {0.0f, earRotation, 0.0f}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::InOutFlash).SetDelay(0.1f);
    Tweens::MoveY(rig, kEarHeight, 1.0f).SetEase(Ease::InOutFlash).SetDelay(0.1f);
    scaleTween = Tweens::Scale(rig, kEarScale, 2.0f).SetEase(Ease::InOutBack).SetDelay(0.3f);

    Camera* camera = rig.GetGameObject().GetComponentInChildren<Camera>();
    // A camera sitting on the rig itself is not used as the view: FrameEar would then move the rig
    // that it computes from.
    view = camera && &camera->GetTransform() != &rig ? &camera->GetTransform() : nullptr;
    // The search reads the view's local position, so it runs only when there is a view.
    earInView = RefTo(view ? FindSeatedPatientEar() : nullptr);
    if (!earInView) return;
    // Saved before FrameEar first overwrites the view's pose; each frame's blend starts from these
    // values and not from the previous frame's result.
    viewLocalPosition = view->LocalPosition();
    viewLocalRotation = view->LocalRotation();
    // Made after the rig's tweens, so each frame it runs after they have moved the rig.
    Tweens::Value(0.0f, kSwingEnd, kSwingEnd, [this](float t) { FrameEar(t); }).SetEase(Ease::Linear).SetLink(*this);
}

CharacterEar* CameraRoomLocationController::FindSeatedPatientEar() const {
    if (!patientsContainer) return nullptr;
    std::vector<CharacterEar*> ears;
    patientsContainer->GetComponentsInChildren(ears);  // shown patients only
    // The way the view will look from when the rig has turned: the ear facing it.
    const glm::vec3 local = view->LocalPosition();
    // Height is dropped so that only the horizontal direction counts: with earRotation 0, a view
    // at local (0, 1, -2) gives (0, 0, -2).
    const glm::vec3 towardView = Transform::EulerToQuat({0.0f, earRotation, 0.0f}) * glm::vec3{local.x, 0.0f, local.z};
    CharacterEar* best = nullptr;
    // Lower than the dot product of two unit vectors can be, so the first ear is accepted. The
    // strict comparison below keeps the earlier ear on a tie, and an empty list returns null.
    float bestFacing = -2.0f;
    for (CharacterEar* ear : ears) {
        // A view straight above or below the rig's origin has no horizontal direction. Normalizing
        // it would give NaN and no ear would win; the unnormalized vector scores near zero
        // instead.
        const float facing = glm::dot(ear->Outward(), glm::length(towardView) > 1e-6f ? glm::normalize(towardView) : towardView);
        if (facing > bestFacing) {
            bestFacing = facing;
            best = ear;
        }
    }
    return best;
}

void CameraRoomLocationController::FrameEar(float secondsSinceFocus) {
    const CharacterEar* ear = earInView.Get();
    // If the ear is gone or hidden, the view keeps the local pose it last had.
    if (!ear || !view || !ear->GetGameObject().ActiveInHierarchy()) return;
    const Transform& rig = CameraTransform();
    // Where the rig alone would put the view this frame.
    const glm::vec3 rigPosition = rig.TransformPoint(viewLocalPosition);
    // The parent's rotation stands on the left, so the saved local rotation applies within the
    // rig's frame.
    const glm::quat rigRotation = rig.Rotation() * viewLocalRotation;

    const glm::vec3 centre = ear->Centre();
    const glm::vec3 close = centre + ear->Outward() * earViewDistance;
    // With the default earViewTime of 0.6, 0.35 s gives u = 0.25 / 0.5 = 0.5, hence w = 0.5 and
    // turn = 0.8. The clamp holds the view on the rig's pose before 0.1 s and on the ear after 0.6
    // s.
    const float u = std::clamp((secondsSinceFocus - kSwingDelay) / (earViewTime - kSwingDelay), 0.0f, 1.0f);
    const float w = u * u * (3.0f - 2.0f * u);
    const glm::vec3 position = glm::mix(rigPosition, close, w);
    // The view turns onto the ear faster than it travels, so the ear stays ahead of it.
    const float turn = std::min(1.0f, 1.6f * w);
    glm::vec3 toEar = centre - position;
    // With the view practically at the ear's centre there is no direction to normalize, so it
    // looks inward, against the ear's outward direction.
    if (glm::length(toEar) < 1e-5f) toEar = -ear->Outward();
    const glm::quat lookAtEar = glm::quatLookAtLH(glm::normalize(toEar), glm::vec3{0.0f, 1.0f, 0.0f});
    // Set in world space, which replaces whatever the rig's tweens did to the view this frame.
    view->SetPosition(position);
    view->SetRotation(glm::slerp(rigRotation, lookAtEar, turn));
}

}  // namespace ec::game
