/*
 * Drives a hair pull from focus to release. Focus freezes the steering and closes the tips,
 * SetSkinMeshVal then turns the gauge's state into an increment and hands it on through
 * UpdateElementSkinMesh, and collection ends the pull and frees the steering. Focus and collected
 * events for other element kinds are ignored. ResetData puts the tips, the head and the shake flag
 * back to their starting state.
 */
#include "game/ear/instruments/TweezerCollectController.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/ear/ui/UITweezerPanel.h"

namespace ec::game {

EC_REGISTER_COMPONENT(TweezerCollectController);

void TweezerCollectController::Read(Fields& f) {
    f("skinnedMeshRenderer", skinnedMeshRenderer);
    f("hookParent", hookParent);
}

float TweezerCollectController::TipsWeight() const {
    const BlendShapes* mesh = skinnedMeshRenderer.Get();
    return mesh ? mesh->GetBlendShapeWeight(0) : 0.0f;
}

void TweezerCollectController::SetTips(float weight) {
    if (BlendShapes* mesh = skinnedMeshRenderer.Get()) mesh->SetBlendShapeWeight(0, weight);
}

void TweezerCollectController::ResetData() {
    tipsTween.Kill();
    SetTips(0.0f);
    // A shake killed in EarElementCollected does not complete, so it can leave the head turned and
    // canScaleSkinMesh false; both are restored here.
    if (GameObject* head = hookParent.Get()) head->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    canScaleSkinMesh = true;
}

void TweezerCollectController::EarElementIFocus(EarElementIFocusEvent data) {
    if (data.EarElementType != EarElementType::Hair) return;
    InstrumentCollectBase::EarElementIFocus(std::move(data));
    if (instrumentMove) {
        instrumentMove->SetCanUpdateRotation(false);
        instrumentMove->SetZeroMoveSpeed();
    }
    tipsTween.Kill();
    tipsTween = Tweens::Value(0.0f, 100.0f, kCloseDuration, [this](float w) { SetTips(w); }).SetLink(*this);
}

void TweezerCollectController::SetSkinMeshVal() {
    if (UITweezerPanel::IsInGoodAngle()) {
        skinMeshValue = kPullPerFrame;
        // One shake at a time: the flag stays down until the shake completes, so at 60 frames a
        // second about 12 frames share one.
        if (canScaleSkinMesh) {
            if (GameObject* head = hookParent.Get()) {
                canScaleSkinMesh = false;
                rotationTween = Tweens::ShakeRotation(head->GetTransform(), 0.2f, glm::vec3(0.8f), 3, 90.0f, true)
                                    .SetEase(Ease::OutExpo)
                                    .SetLink(*this)
                                    .OnComplete([this] { canScaleSkinMesh = true; });
            }
        }
    } else {
        skinMeshValue = 0.0f;
    }
    UpdateElementSkinMesh();
}

void TweezerCollectController::EarElementCollected(EarElementCollectedEvent data) {
    if (data.EarElementType != EarElementType::Hair) return;
    // Ends the pull before the steering is released; dropping the callback keeps it from adding to
    // a hair that is already out.
    canUpdateSkinMesh = false;
    onUpdateSkinMesh = nullptr;
    rotationTween.Kill();
    if (instrumentMove) {
        instrumentMove->SetCanUpdateRotation(true);
        instrumentMove->SetNormalMoveSpeed();
    }
}

}  // namespace ec::game
