// A quick pop and a light haptic tick on every click of a button: the object
// jumps to scale 1, grows to 1 + 0.1 x `scaleDirection` (0.1 s) and goes back
// to 1 (0.05 s). Faster clicks restart from 1; the tick follows the
// vibration switch.
//
//   {"type": "ClickUIButtonAnimation", "button": "Room Location Screen/Vibration Toggle", "scaleDirection": 1}
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace ec::game {

class ClickUIButtonAnimation : public Component {
    EC_COMPONENT(ClickUIButtonAnimation)
public:
    static constexpr float kGrowDuration = 0.1f;
    static constexpr float kBackDuration = 0.05f;

    void Read(Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

    void Click();

private:
    int scaleDirection = 1;
    Ref<Button> button;
    Transform* buttonTransform = nullptr;
};

}  // namespace ec::game
