// First-use hints: the first time an instrument's turn starts, a short text
// and a hand that acts out the gesture (a loop of moves and presses of the
// hand picture), with the drag directions where the hint asks for them.
// Each instrument's hint shows once ever: shown flags are saved under
// HintSaveKeys and read when the screen is made. The hint hides when the
// player drags (once it has been up `minShowTime`, so a player already
// dragging still sees it), after `maxShowTime`, when the turn moves on or the
// level ends; its pictures take no touches, so the game gets every one.
//
//   {"type": "InstrumentHintController", "hintRoot": "Ear Location Screen/Hint",
//    "bubble": ".../Hint/Bubble", "text": ".../Hint/Bubble/Text", "hand": ".../Hint/Hand",
//    "controls": ".../Hint/Controls", "showDelay": 0.6, "minShowTime": 1.2, "maxShowTime": 6,
//    "popDuration": 0.35, "hideDuration": 0.2,
//    "hints": [{"instrumentType": "Brush", "text": "Sweep the dirt", "showControls": true,
//               "gesture": [{"position": [-120, 0], "scale": 1, "duration": 0.5, "ease": "InOutSine"}]}]}
//
// Not here: whose turn it is (EarLevelManager).
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>
#include <glm/glm.hpp>
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "framework/core/SharedTypes.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class InstrumentHintController : public Component {
    EC_COMPONENT(InstrumentHintController)
public:
    struct GestureStep {
        glm::vec2 position{0.0f};
        float scale = 1.0f;
        float duration = 0.5f;
        Ease ease = Ease::InOutSine;
        void Read(Fields& f);
    };
    struct Hint {
        fw::InstrumentType instrumentType = fw::InstrumentType::None;
        std::string text;
        bool showControls = true;
        std::vector<GestureStep> gesture;
        void Read(Fields& f);
    };

    // The saved flag of an instrument's hint; empty for None.
    static std::string_view SaveKey(fw::InstrumentType type);

    void Read(Fields& f) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void OnTurnStarted();
    void Hide();

    // The instrument whose hint is on screen, None when none is.
    fw::InstrumentType Showing() const { return showing; }
    bool WasShown(fw::InstrumentType type) const;
    const std::vector<Hint>& AuthoredHints() const { return hints; }

private:
    const Hint* Find(fw::InstrumentType type) const;
    void Show(fw::InstrumentType type);
    void PlayStep(std::size_t index);

    Ref<GameObject> hintRoot;
    Ref<GameObject> bubble;
    Ref<Text> text;
    Ref<GameObject> hand;
    Ref<GameObject> controls;
    std::vector<Hint> hints;
    float showDelay = 0.6f;
    float minShowTime = 1.2f;
    float maxShowTime = 6.0f;
    float popDuration = 0.35f;
    float hideDuration = 0.2f;

    std::map<fw::InstrumentType, bool> shown;
    fw::InstrumentType pending = fw::InstrumentType::None;
    fw::InstrumentType showing = fw::InstrumentType::None;
    double shownAt = 0.0;
    Tween delayTween;
    Tween handMove;
    Tween handScale;
};

}  // namespace ec::game
