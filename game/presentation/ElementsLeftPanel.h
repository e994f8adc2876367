// The Ear screen's "what is left" pill: the picture of the current
// instrument's element kind, how many of them remain and a bar of how many
// are done. It reads the level progression each frame (presentation only) and
// follows every collection: the count pops, and when a kind is finished the
// pill shows `doneText` with a full bar for `switchDelay` before it moves on
// to the next kind, or shrinks away at the level's end (at once when a
// pimple burst).
//
//   {"type": "ElementsLeftPanel", "panel": "Ear Location Screen/Left",
//    "countText": "Ear Location Screen/Left/Count", "bar": "Ear Location Screen/Left/Bar/Fill",
//    "kindIcons": [{"elementType": "Debris", "icon": "Ear Location Screen/Left/Debris"}],
//    "countFormat": "{n} left", "doneText": "Done!", "openDuration": 0.4,
//    "popScale": 1.15, "popDuration": 0.18, "barDuration": 0.25, "switchDelay": 0.8}
//
// Not here: which kind is in turn and the counts (EarLevelManager).
#pragma once
#include <string>
#include <vector>
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameTypes.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class ElementsLeftPanel : public Component {
    EC_COMPONENT(ElementsLeftPanel)
public:
    struct KindIcon {
        game::EarElementType elementType = game::EarElementType::None;
        Ref<GameObject> icon;
        void Read(Fields& f);
    };

    void Read(Fields& f) override;
    void Awake() override;
    void Update() override;

    // What the pill shows now: its kind (None while closed) and the count.
    game::EarElementType ShownType() const { return shownType; }
    int ShownLeft() const { return shownLeft; }
    int ShownTotal() const { return shownTotal; }
    const std::string& Label() const;

private:
    void Show(game::EarElementType type, int left);
    void SetCount(int left, bool pop);
    void Close();

    Ref<GameObject> panel;
    Ref<Text> countText;
    Ref<Image> bar;
    std::vector<KindIcon> kindIcons;
    std::string countFormat = "{n} left";
    std::string doneText = "Done!";
    float openDuration = 0.4f;
    float popScale = 1.15f;
    float popDuration = 0.18f;
    float barDuration = 0.25f;
    float switchDelay = 0.8f;

    game::EarElementType shownType = game::EarElementType::None;
    int shownLeft = 0;
    int shownTotal = 0;
    // A finished kind stays on screen until then (unscaled seconds).
    double holdUntil = -1.0;
    Tween scaleTween;
    std::string empty;
};

}  // namespace ec::game
