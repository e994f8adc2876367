// First-use hints: when an instrument's turn starts and the player has not
// yet succeeded with it, a short text and a hand that acts out the gesture
// (a loop of moves and presses of the hand picture), with the drag
// directions where the hint asks for them: "deeper" and "pull out" arrows,
// and a curved arrow around the canal from where the tip is, the way the
// tip goes on screen for a slide right or left. The hint stays until the
// first success with its instrument (an element of its kind taken); only
// then is its flag saved under HintSaveKeys, so a player who never managed
// sees it again next time. While the finger is down the hand steps aside
// (the player is doing it) and comes back after `idleTime` without a touch.
// The "?" button calls the turn's hint again; a second tap puts it away.
//
// The hint is placed in whichever of `placements` (shifts of the whole
// hint, canvas units) keeps it farthest from the tip and the elements of the
// turn's kind on screen, so that it never covers what the player has to
// reach, and among those the one farthest from every other element. It hides when the
// turn moves on or the level ends; its pictures take no touches, so the game
// gets every one. `maxShowTime` above 0 hides it after that long.
//
//   {"type": "InstrumentHintController", "hintRoot": "Ear Location Screen/Hint",
//    "bubble": ".../Hint/Bubble", "text": ".../Hint/Bubble/Text", "hand": ".../Hint/Hand",
//    "controls": ".../Hint/Controls", "turnArrow": ".../Hint/Turn Arrow", "helpButton": ".../Help Button",
//    "placements": [[0, 0], [0, 640]], "idleTime": 1.5, "showDelay": 0.6, "minShowTime": 1.2, "maxShowTime": 0,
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
#include "game/core/GameTypes.h"
#include "game/presentation/ShownLevelElements.h"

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
        game::InstrumentType instrumentType = game::InstrumentType::None;
        std::string text;
        bool showControls = true;
        std::vector<GestureStep> gesture;
        void Read(Fields& f);
    };

    // The saved flag of an instrument's hint; empty for None.
    static std::string_view SaveKey(game::InstrumentType type);

    void Read(Fields& f) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void OnTurnStarted();
    void Hide();
    // The "?" button: the turn's hint again, or away when it is up.
    void ToggleHelp();

    // The instrument whose hint is on screen, None when none is.
    game::InstrumentType Showing() const { return showing; }
    bool WasShown(game::InstrumentType type) const;
    // The shift the hint on show took (one of `placements`).
    glm::vec2 Placement() const { return band; }
    const std::vector<Hint>& AuthoredHints() const { return hints; }

private:
    const Hint* Find(game::InstrumentType type) const;
    void Show(game::InstrumentType type);
    void PlayStep(std::size_t index);
    void PlaceAwayFromElements();
    void ShowTurnArrow();
    void MakeTurnArrow();
    void TrackSuccess();

    Ref<GameObject> hintRoot;
    Ref<GameObject> bubble;
    Ref<Text> text;
    Ref<GameObject> hand;
    Ref<GameObject> controls;
    Ref<GameObject> turnArrow;
    Ref<GameObject> helpButton;
    std::vector<Hint> hints;
    std::vector<glm::vec2> placements{glm::vec2(0.0f)};
    std::vector<Ref<GameObject>> keepClear;  // the screen's pictures a hint may not cover
    float idleTime = 1.5f;
    float turnArrowDegrees = 50.0f;  // how far round the canal each half of the curved arrow reaches
    float showDelay = 0.6f;
    float minShowTime = 1.2f;
    float maxShowTime = 0.0f;
    float popDuration = 0.35f;
    float hideDuration = 0.2f;

    std::map<game::InstrumentType, bool> shown;  // succeeded with: no hint unless asked for
    ShownLevelElements shownElements;
    std::vector<GameObject*> arrowDots;
    GameObject* arrowHeads[2] = {nullptr, nullptr};
    GameObject* arrowLabels[2] = {nullptr, nullptr};
    glm::vec3 bubbleHome{0.0f}, controlsHome{0.0f};  // authored places, before a placement shifts them
    glm::vec2 band{0.0f};
    bool controlsFit = true;  // false: no placement kept the arrows clear of the targets
    // The turn being watched for its first success.
    game::InstrumentType trackedType = game::InstrumentType::None;
    game::EarElementType trackedKind = game::EarElementType::None;
    int trackedLeft = 0;
    double lastTouch = -1e9;
    game::InstrumentType pending = game::InstrumentType::None;
    game::InstrumentType showing = game::InstrumentType::None;
    double shownAt = 0.0;
    Tween delayTween;
    Tween handMove;
    Tween handScale;
};

}  // namespace ec::game
