/*
 * Turns an object from a start yaw to zero on a fresh Room start: with initYRotation -120 it waits
 * 1 s at -120 degrees and arrives 3 s after creation.
 */
#include "game/presentation/SimpleRotationAnimation.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/progression/EarLevelManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(SimpleRotationAnimation);

void SimpleRotationAnimation::Read(Fields& f) { f("initYRotation", initYRotation); }

void SimpleRotationAnimation::Awake() {
    // Returns before the start yaw is set, so the authored rotation survives.
    if (EarLevelManager::BackFromGameLevel()) return;
    GetTransform().SetEulerAngles({0.0f, initYRotation, 0.0f});
    Tweens::Rotate(GetTransform(), glm::vec3(0.0f), kDuration, RotateMode::Fast).SetEase(Ease::InOutBack).SetDelay(kDelay);
}

}  // namespace ec::game
