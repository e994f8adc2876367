// The screen switching of one scene. At creation it gathers every ScreenPanel
// below it (inactive ones too, in hierarchy order), hides them all and starts
// following the game state: Menu shows the RoomLocation panels, Game the
// EarLocation panels, each together with the first AllLocation panel; other
// states leave the panels as they are. It stops following when destroyed.
// It does not create panels, and it never sets the game state itself.
#pragma once
#include <vector>
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/core/SharedTypes.h"
#include "framework/flow/ScreenPanel.h"

namespace ec::fw {

class UIManager : public Component {
    EC_COMPONENT(UIManager)
public:
    void Awake() override { InitData(); }
    void OnDestroy() override;

    // Shows exactly the panels of `screenType` (hides the others), then, with
    // `showAllScreen`, shows the first AllLocation panel as well.
    void SetScreenPanelState(ScreenType screenType, bool showAllScreen);
    void HandleGameStateChange(GameState gameState);

    // For binding to interface events; no code calls them.
    void OnMenuStart() { SetScreenPanelState(ScreenType::RoomLocation, true); }
    void OnGameStart() { SetScreenPanelState(ScreenType::EarLocation, true); }
    void OnLevelComplete() {}

    const std::vector<Ref<ScreenPanel>>& ScreenPanels() const { return screenPanels; }

private:
    void InitData();

    std::vector<Ref<ScreenPanel>> screenPanels;
};

}  // namespace ec::fw
