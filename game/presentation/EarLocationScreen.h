// The Ear location's screen panel: the row of instrument icons. Hidden from
// creation; when the level progression publishes ActivatePanelEvent once the
// level's elements have been shown, the row pops in with one icon per instrument of the level, in the order of
// `instrumentTypeElList` (0.5 s, 0.6 s, ... apart). ActivateNextInstrumentEvent
// highlights the icon of the instrument now in use; UIInstrumentDoneEvent,
// which comes before the turn moves on, marks that icon done.
//
//   {"type": "EarLocationScreen", "screenType": "EarLocation",
//    "instrumentsPanel": "Ear Location Screen/Instruments Panel",
//    "instrumentTypeElList": ["Ear Location Screen/Instruments Panel/Brush", ...]}
//
// With `iconSpacing` above 0 the shown icons are centred in the row that far
// apart (a level with two instruments shows no gaps); 0 keeps the authored
// positions. A level instrument without an icon in the list has none shown.
// Not here: the icons' own animations (UIInstrumentTypeEL), the tweezers'
// gauge (its own panel).
#pragma once
#include <vector>
#include "engine/scene/Ref.h"
#include "framework/flow/ScreenPanel.h"
#include "game/presentation/UIInstrumentTypeEL.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class EarLocationScreen : public fw::ScreenPanel {
    EC_COMPONENT(EarLocationScreen)
public:
    static constexpr float kFirstIconDelay = 0.5f;
    static constexpr float kIconDelayStep = 0.1f;

    void Read(Fields& f) override;
    void OnDestroy() override;

    void ActivateInstrumentsPanel();
    void ActivateNextInstrument();
    void InstrumentDone();

    GameObject* InstrumentsPanel() const { return instrumentsPanel.Get(); }
    const std::vector<Ref<UIInstrumentTypeEL>>& InstrumentTypeElList() const { return instrumentTypeElList; }

protected:
    void InitData() override;

private:
    // The first icon of the list for the instrument in use, or null.
    UIInstrumentTypeEL* CurrentIcon() const;

    Ref<GameObject> instrumentsPanel;
    std::vector<Ref<UIInstrumentTypeEL>> instrumentTypeElList;
    float iconSpacing = 0.0f;
};

}  // namespace ec::game
