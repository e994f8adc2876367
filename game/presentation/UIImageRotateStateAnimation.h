// Keeps an interface image idle: an endless soft pulse of its scale (to 0.9
// and back, 1 s) and, with `useRotation`, an endless wobble about the view
// axis (a 10-degree shake over 1.3 s, back and forth), both after `delay`
// (drawn from 0.2 to 0.5 on every start with `useRandomDelay`). Restarted
// from rest (no rotation, scale 1) each time the component is enabled.
//
//   {"type": "UIImageRotateStateAnimation", "delay": 0.2, "useRotation": true, "useRandomDelay": false}
#pragma once
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace ec::game {

class UIImageRotateStateAnimation : public Component {
    EC_COMPONENT(UIImageRotateStateAnimation)
public:
    static constexpr float kPulseScale = 1.0f + 1.0f * -0.1f;
    static constexpr float kPulseDuration = 1.0f;
    static constexpr float kShakeDuration = 1.3f;
    static constexpr float kShakeDegrees = 10.0f;
    static constexpr float kRandomDelayMin = 0.2f;
    static constexpr float kRandomDelayMax = 0.5f;

    void Read(Fields& f) override;
    void Awake() override;
    void OnEnable() override { StartAnimation(); }

    void StartAnimation();

    float Delay() const { return delay; }
    Tween ScaleTween() const { return scaleTween; }
    Tween RotationTween() const { return rotationTween; }

private:
    float delay = 0.0f;
    bool useRotation = true;
    bool useRandomDelay = false;
    RectTransform* rectTransform = nullptr;
    Tween scaleTween;
    Tween rotationTween;
};

}  // namespace ec::game
