// The Room's instrument-progress panel: the icon of the next instrument to
// unlock, a bar and a percentage counting up from 0 to the progress
// (InstrumentsManager::GetNexInstrumentPercent). It pops in 0.5 s after the
// request (0.5 s, OutBack), then counts (0.8 s, OutSine); below 100 the Play
// button opens as the count starts; at 100 or more the two highlight images
// show, the text turns fully opaque and 0.5 s later the Room screen swaps the
// panel for the unlock pop-up. The panel tells the Room screen through
// OnPlayDue and OnUnlockDue, which the screen listens to; it knows no screen.
//
//   {"type": "InstrumentPanelController",
//    "progressBarParent": "Room Location Screen/Instrument Panel/Progress Bar",
//    "progressBarFadeImage1": ".../Glow 1", "progressBarFadeImage2": ".../Glow 2",
//    "progressBarFill": ".../Bar/Fill", "progressPercentText": ".../Percent",
//    "instrumentTypesList": [".../Icons/Brush", ".../Icons/Hook", ...]}
//
// An opening while a close is still shrinking the panel takes over from it
// (the close's clean-up is done at once, and it does not hide the panel).
// Not here: the unlock itself (UnlockInstrumentPopUp).
#pragma once
#include <vector>
#include "engine/core/Multicast.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/UIInstrumentType.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class InstrumentPanelController : public Component {
    EC_COMPONENT(InstrumentPanelController)
public:
    static constexpr char Percent = '%';
    static constexpr float kOpenDelay = 0.5f;
    static constexpr float kScaleDuration = 0.5f;
    static constexpr float kCountDuration = 0.8f;
    static constexpr float kUnlockDelay = 0.5f;

    void Read(Fields& f) override;
    void Awake() override { InitData(); }

    void OpenInstrumentPanel();
    void SetData();
    void OpenPanel();
    void RunDataUpdateAnimation();
    void ClosePanel();

    // The count started below 100: the Play button may open.
    Multicast<>& OnPlayDue() { return onPlayDue; }
    // 0.5 s after the count reached 100: the unlock pop-up is due.
    Multicast<>& OnUnlockDue() { return onUnlockDue; }

    float TargetPercent() const { return targetPercent; }
    Tween PercentTween() const { return percentTween; }
    GameObject* ProgressBarParent() const { return progressBarParent.Get(); }

private:
    void InitData();
    void ShowCount();
    void HideHighlights();

    Ref<GameObject> progressBarParent;
    Ref<GameObject> progressBarFadeImage1;
    Ref<GameObject> progressBarFadeImage2;
    Ref<Image> progressBarFill;
    Ref<Text> progressPercentText;
    std::vector<Ref<UIInstrumentType>> instrumentTypesList;
    Multicast<> onPlayDue;
    Multicast<> onUnlockDue;
    float targetPercent = 0.0f;
    float progressPercentTextAlpha = 1.0f;
    Tween percentTween;
    Tween scaleTween;
    bool closing = false;
    int count = 0;
};

}  // namespace ec::game
