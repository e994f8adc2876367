/*
 * Loops a scale pulse and an optional shake on one interface image. Each start kills the previous
 * pair, returns the transform to rest and builds new tweens that share one delay.
 */
#include "game/presentation/UIImageRotateStateAnimation.h"

#include "engine/core/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace ec::game {

EC_REGISTER_COMPONENT(UIImageRotateStateAnimation);

void UIImageRotateStateAnimation::Read(Fields& f) {
    f("delay", delay);
    f("useRotation", useRotation);
    f("useRandomDelay", useRandomDelay);
}

void UIImageRotateStateAnimation::Awake() { rectTransform = &RectTransform::Of(GetGameObject()); }

void UIImageRotateStateAnimation::StartAnimation() {
    scaleTween.Kill();
    rotationTween.Kill();
    // Falls back to the component's own transform if Awake has not yet cached the RectTransform.
    Transform& t = rectTransform ? rectTransform->GetTransform() : GetTransform();
    // Reset after the kills and before the new tweens: a restart caught at scale 0.95 would
    // otherwise pulse from there instead of from 1.
    t.SetRotation(glm::quat(1, 0, 0, 0));
    t.SetLocalScale(glm::vec3(1.0f));
    // The draw overwrites the authored delay, so Delay() reports the latest one.
    if (useRandomDelay) delay = Random::Range(kRandomDelayMin, kRandomDelayMax);
    scaleTween = Tweens::Scale(t, kPulseScale, kPulseDuration)
                     .SetEase(Ease::InBounce, 0.05f)
                     .SetDelay(delay)
                     .SetLoops(-1, LoopType::Yoyo);
    if (useRotation)
        rotationTween = Tweens::ShakeRotation(t, kShakeDuration, glm::vec3(0.0f, 0.0f, kShakeDegrees), 10, 90.0f, true)
                            .SetEase(Ease::InBounce, 0.95f)
                            .SetDelay(delay)
                            .SetLoops(-1, LoopType::Yoyo);
}

}  // namespace ec::game
