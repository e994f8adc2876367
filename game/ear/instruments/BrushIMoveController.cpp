/*
 * Starts the shared steering, then an endless spin of the model.
 */
#include "game/ear/instruments/BrushIMoveController.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace ec::game {

EC_REGISTER_COMPONENT(BrushIMoveController);

void BrushIMoveController::StartUpdateMovement() {
    InstrumentMoveBase::StartUpdateMovement();
    // The loop has no end of its own: without this kill, a second start would leave two spins
    // turning the model at once.
    rotationTween.Kill();
    if (GameObject* model = modelTransform.Get())
        rotationTween = Tweens::Rotate(model->GetTransform(), glm::vec3(0.0f, 0.0f, kSpinDegrees), kSpinDuration, RotateMode::Fast)
                            .SetEase(Ease::InOutFlash)
                            .SetLoops(-1, LoopType::Incremental);
}

}  // namespace ec::game
