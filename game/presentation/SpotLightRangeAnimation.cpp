/*
 * Drives a Light's range through currentRangeValue: tweens change that field, and their update
 * callback copies it to the light. InitData takes the authored range as the wide value, listens
 * for the focus event and sets the starting range; narrowing and widening then both go through
 * RunRangeAnimation.
 */
#include "game/presentation/SpotLightRangeAnimation.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "framework/core/PubSubManager.h"
#include "game/core/events/RoomEvents.h"
#include "game/progression/EarLevelManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(SpotLightRangeAnimation);

using fw::NonParameterizedAction;
using fw::PubSubManager;

namespace {
NonParameterizedAction OnFocus(SpotLightRangeAnimation* s) {
    return NonParameterizedAction::Bind<&SpotLightRangeAnimation::FocusOnEar>(s);
}
}  // namespace

void SpotLightRangeAnimation::InitData() {
    spotLight = RefTo(GetGameObject().GetComponent<Light>());
    if (!spotLight) log::Error("SpotLightRangeAnimation on '{}': no Light on the object", GetGameObject().Name());
    // Must be read before SetInitRange, which on a fresh Room overwrites the light's range with
    // 0.1 and would lose the authored width.
    targetRangeValue = spotLight ? spotLight->range : 0.0f;
    initRangeValue = kInitRange;
    PubSubManager::RegisterListener<game::FocusOnEarEvent>(OnFocus(this));
    SetInitRange();
}

void SpotLightRangeAnimation::OnDestroy() { PubSubManager::UnregisterListener<game::FocusOnEarEvent>(OnFocus(this)); }

void SpotLightRangeAnimation::SetInitRange() {
    if (EarLevelManager::BackFromGameLevel()) {
        currentRangeValue = targetRangeValue;
        RunRangeAnimation(kNarrowDelay, initRangeValue, Ease::InFlash);
    } else {
        currentRangeValue = kInitRange;
    }
    // On a fresh Room no tween is started, so the narrow range reaches the light only through this
    // write.
    if (Light* l = spotLight.Get()) l->range = currentRangeValue;
}

// The link ties the tween to this component, whose members the lambdas reach through the captured
// pointer. The light is looked up again on each update, so one that is gone is skipped.
void SpotLightRangeAnimation::RunRangeAnimation(float delay, float targetValue, Ease ease) {
    rangeTween = Tweens::To([this] { return currentRangeValue; }, [this](float v) { currentRangeValue = v; }, targetValue,
                            kRangeDuration)
                     .SetEase(ease)
                     .SetDelay(delay)
                     .SetLink(*this)
                     .OnUpdate([this] {
                         if (Light* l = spotLight.Get()) l->range = currentRangeValue;
                     });
}

void SpotLightRangeAnimation::FocusOnEar() { RunRangeAnimation(0.0f, targetRangeValue, Ease::OutFlash); }

}  // namespace ec::game
