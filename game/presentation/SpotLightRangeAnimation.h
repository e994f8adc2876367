// The Room's spot light over the chair: narrow (range 0.1) while the Room is
// open, wide (its authored range) while the camera turns to the ear. On a
// fresh Room it starts narrow; coming back from a level it starts wide and
// narrows after 1.3 s (0.3 s, InFlash). FocusOnEarEvent widens it at once
// (0.3 s, OutFlash). A running range tween is not stopped by a new one.
//
//   {"type": "Light", "lightType": "Spot", "range": 5, "spotAngle": 38},
//   {"type": "SpotLightRangeAnimation"}
//
// Not here: the light's drawing (Light, the renderer).
#pragma once
#include "engine/render/Light.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace ec::game {

class SpotLightRangeAnimation : public Component {
    EC_COMPONENT(SpotLightRangeAnimation)
public:
    static constexpr float kInitRange = 0.1f;
    static constexpr float kRangeDuration = 0.3f;
    static constexpr float kNarrowDelay = 1.3f;

    void Awake() override { InitData(); }
    void OnDestroy() override;

    void SetInitRange();
    void RunRangeAnimation(float delay, float targetValue, Ease ease);
    void FocusOnEar();

    float TargetRangeValue() const { return targetRangeValue; }
    float CurrentRangeValue() const { return currentRangeValue; }
    Tween RangeTween() const { return rangeTween; }

private:
    void InitData();

    Ref<Light> spotLight;
    float targetRangeValue = 0.0f;
    float initRangeValue = kInitRange;
    float currentRangeValue = 0.0f;
    Tween rangeTween;
};

}  // namespace ec::game
