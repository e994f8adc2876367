/*
 * Pulls wax out by dragging: focus slows the hook and locks its turning, each frame's vertical
 * touch becomes a pull increment, and collection restores normal steering.
 */
#include "game/ear/instruments/HookCollectController.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace ec::game {

EC_REGISTER_COMPONENT(HookCollectController);

void HookCollectController::Read(Fields& f) { f("hookParent", hookParent); }

void HookCollectController::ResetData() {
    if (GameObject* tip = hookParent.Get()) tip->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // A shake killed by a collection may have left this false, which would keep the tip still on
    // the next visit.
    canScaleSkinMesh = true;
}

void HookCollectController::EarElementIFocus(EarElementIFocusEvent data) {
    if (data.EarElementType != EarElementType::Wax) return;
    InstrumentCollectBase::EarElementIFocus(std::move(data));
    if (instrumentMove) {
        instrumentMove->SetCanUpdateRotation(false);
        instrumentMove->SetSlowMoveSpeed();
    }
}

void HookCollectController::SetSkinMeshVal() {
    // A touch movement of -200 gives -200 × -0.05 = 10. An upward drag of 200 gives -10, which is
    // passed on as well but starts no shake.
    skinMeshValue = instrumentMove ? instrumentMove->YValueTouch() * kPullPerTouch : 0.0f;
    if (skinMeshValue > 0.0f && canScaleSkinMesh) {
        if (GameObject* tip = hookParent.Get()) {
            // Lowered until the shake completes, so a steady pull does not start a new one every
            // frame.
            canScaleSkinMesh = false;
            rotationTween = Tweens::ShakeRotation(tip->GetTransform(), 0.2f, glm::vec3(0.8f), 3, 90.0f, true)
                                .SetEase(Ease::OutExpo)
                                .SetLink(*this)
                                .OnComplete([this] { canScaleSkinMesh = true; });
        }
    }
    UpdateElementSkinMesh();
}

void HookCollectController::EarElementCollected(EarElementCollectedEvent data) {
    if (data.EarElementType != EarElementType::Wax) return;
    rotationTween.Kill();
    // The base version is not called, so its two steps are repeated here: the flag ends the
    // routine, and the entry point is dropped.
    canUpdateSkinMesh = false;
    onUpdateSkinMesh = nullptr;
    if (instrumentMove) {
        instrumentMove->SetCanUpdateRotation(true);
        instrumentMove->SetNormalMoveSpeed();
    }
}

}  // namespace ec::game
