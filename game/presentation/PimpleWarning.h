// The pimple warnings of the Ear screen: the first time a turn that can hurt
// pimples starts in a level that has some, a banner says not to touch them
// (shown once ever, saved under HintSaveKeys::PimpleWarningShown, and up
// until the player has steered for `showTime` s); and each time a pimple is
// one hurt from bursting, a stronger banner says so for `lastHurtShowTime` s.
// The near miss itself (the tip coming close) is shown on the pimple, on the
// canal map and on the mark under the tip.
//
//   {"type": "PimpleWarning", "banner": ".../Pimple Warning",
//    "text": ".../Pimple Warning/Text", "firstText": "Don't touch the pimples!",
//    "lastHurtText": "Careful! One more touch and it bursts", "showDelay": 0.9, "showTime": 3.5,
//    "lastHurtShowTime": 2.5}
//
// Presentation only. Not here: the hurts themselves (EarElementController).
#pragma once
#include <array>
#include <string>
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/presentation/ShownLevelElements.h"

namespace ec {
class GameObject;
class Text;
}  // namespace ec

namespace ec::game {


class PimpleWarning : public Component {
    EC_COMPONENT(PimpleWarning)
public:
    Ref<GameObject> banner;
    Ref<Text> text;
    std::string firstText = "Don't touch the pimples!";
    std::string lastHurtText = "Careful! One more touch and it bursts";
    float showDelay = 0.9f;  // after the turn starts: once its instrument is in
    float showTime = 3.5f;  // the first warning: seconds of steering before it goes
    float lastHurtShowTime = 2.5f;

    void Read(Fields& f) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void OnTurnStarted();
    void HideNow();
    // What the banner says now; empty while hidden.
    const std::string& Showing() const { return showing; }

private:
    void Show(const std::string& words, float seconds, bool shake);

    ShownLevelElements shown;
    std::array<int, ShownLevelElements::kMax> healthSeen{};
    const void* healthOf = nullptr;  // the list healthSeen belongs to
    std::string showing;
    bool firstUp = false;
    float touchedFor = 0.0f;
    Tween delayTween;
    Tween hideTween;
};

}  // namespace ec::game
