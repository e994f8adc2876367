/*
 * Turns game state changes into active and inactive screen panels. Creation subscribes and fills
 * the panel list; after that each state notification passes through one switch into
 * SetScreenPanelState, which does all the showing and hiding.
 */
#include "framework/flow/UIManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "framework/flow/GameStateManager.h"

namespace ec::fw {

EC_REGISTER_COMPONENT(UIManager);

namespace {
// Registration and removal both build their callable here, so they name the same method and
// object.
Callable<void(GameState)> Handler(UIManager* m) { return Callable<void(GameState)>::Bind<&UIManager::HandleGameStateChange>(m); }
}  // namespace

void UIManager::InitData() {
    GameStateManager::OnGameStateChange().Add(Handler(this));
    screenPanels.clear();
    for (ScreenPanel* p : GetGameObject().GetComponentsInChildren<ScreenPanel>(true)) screenPanels.push_back(RefTo(p));
    SetScreenPanelState(ScreenType::None, false);
}

void UIManager::OnDestroy() { GameStateManager::OnGameStateChange().Remove(Handler(this)); }

void UIManager::HandleGameStateChange(GameState gameState) {
    switch (gameState) {
        case GameState::Game: SetScreenPanelState(ScreenType::EarLocation, true); break;
        case GameState::Menu: SetScreenPanelState(ScreenType::RoomLocation, true); break;
        default: break;
    }
}

// The first pass also hides AllLocation panels, as their type differs from the requested one, so
// the second pass must come after it. With EarLocation and true, pass one leaves only Ear panels
// active and pass two brings back one AllLocation panel.
void UIManager::SetScreenPanelState(ScreenType screenType, bool showAllScreen) {
    // A panel destroyed during the scene's life is skipped, not dereferenced.
    for (const auto& p : screenPanels)
        if (ScreenPanel* panel = p.Get()) panel->GetGameObject().SetActive(panel->GetScreenType() == screenType);
    if (!showAllScreen) return;
    for (const auto& p : screenPanels) {
        ScreenPanel* panel = p.Get();
        if (panel && panel->GetScreenType() == ScreenType::AllLocation) {
            panel->GetGameObject().SetActive(true);
            return;
        }
    }
}

}  // namespace ec::fw
