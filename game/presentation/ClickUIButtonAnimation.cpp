/*
 * Answers a button's click with a scale tween and a haptic tick. Awake stores the transform before
 * it subscribes, since Click uses it unchecked, and OnDestroy takes the subscription back.
 */
#include "game/presentation/ClickUIButtonAnimation.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/vibration/VibrationManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(ClickUIButtonAnimation);

namespace {
// Add and Remove both build their callback here, so Remove names the same method and object that
// Add registered.
Callable<void()> OnClick(ClickUIButtonAnimation* c) { return Callable<void()>::Bind<&ClickUIButtonAnimation::Click>(c); }
}  // namespace

void ClickUIButtonAnimation::Read(Fields& f) {
    f("scaleDirection", scaleDirection);
    f("button", button);
}

void ClickUIButtonAnimation::Awake() {
    buttonTransform = &GetTransform();
    if (Button* b = button.Get()) b->OnClick().Add(OnClick(this));
}

void ClickUIButtonAnimation::OnDestroy() {
    if (Button* b = button.Get()) b->OnClick().Remove(OnClick(this));
}

void ClickUIButtonAnimation::Click() {
    buttonTransform->SetLocalScale(glm::vec3(1.0f));
    // Direction 1 peaks at 1.1 and -1 dips to 0.9. The way back starts when this tween completes.
    Tweens::Scale(*buttonTransform, 1.0f + 0.1f * static_cast<float>(scaleDirection), kGrowDuration).OnComplete([this] {
        Tweens::Scale(*buttonTransform, 1.0f, kBackDuration);
    }).SetLink(*this);
    fw::VibrationManager::Vibrate(fw::HapticPattern::LightImpact);
}

}  // namespace ec::game
