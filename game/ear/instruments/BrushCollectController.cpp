/*
 * Shakes the brush head on each collected debris element and takes no part in the base class's
 * pull routine.
 */
#include "game/ear/instruments/BrushCollectController.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace ec::game {

EC_REGISTER_COMPONENT(BrushCollectController);

void BrushCollectController::Read(Fields& f) { f("hookParent", hookParent); }

// Replaces the base's InitData, so instrumentMove stays null and a focus event never starts the
// progress routine here.
void BrushCollectController::Awake() { ListenToCollected(); }

void BrushCollectController::ResetData() {
    if (GameObject* head = hookParent.Get()) head->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void BrushCollectController::EarElementCollected(EarElementCollectedEvent data) {
    if (data.EarElementType != EarElementType::Debris) return;
    // Ends a running shake first, so that two tweens never drive the head's rotation together.
    rotationTween.Kill();
    if (GameObject* head = hookParent.Get())
        rotationTween = Tweens::ShakeRotation(head->GetTransform(), 0.4f, glm::vec3(2.5f), 3, 90.0f, true).SetEase(Ease::OutExpo);
}

}  // namespace ec::game
