/*
 * Checks the path from a game state change to the screens shown for it. SetCurrentState notifies
 * its handlers, among them the UIManager of a loaded scene, which hides and shows its panels by
 * screen type. The test panels record their virtual steps in one shared list, so the tests can
 * compare both which panels are visible and which steps ran in what order. Screens have to be
 * loaded before a state change can reach them.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/Trace.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "framework/flow/GameStateManager.h"
#include "framework/flow/ScreenPanel.h"
#include "framework/flow/UIManager.h"
#include "tests/support/EngineFixture.h"

namespace ec::fw {
namespace {

// Shared at file level because the scene loader creates the panels, which leaves no place to hand
// them a recorder. SetUp clears it for each test.
std::vector<std::string> g_calls;

// A screen that records its virtual steps.
class FlowTestPanel : public ScreenPanel {
    EC_COMPONENT(FlowTestPanel)
protected:
    void InitData() override { g_calls.push_back("InitData " + GetGameObject().Name()); }
    void ResetData() override { g_calls.push_back("ResetData " + GetGameObject().Name()); }
    void ActivateScreen() override { g_calls.push_back("Activate " + GetGameObject().Name()); }
};
// Lets the scene loader create the panel from the type name used in the JSON below.
EC_REGISTER_COMPONENT(FlowTestPanel);

class GameStateAndScreens : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_calls.clear();
    }
    static nlohmann::json Panel(const std::string& name, const std::string& type) {
        return {{"name", name}, {"components", {{{"type", "FlowTestPanel"}, {"screenType", type}}}}};
    }
    // A canvas with a UIManager and one panel of each type (the AllLocation
    // panel nested one level deeper, as screens often are).
    void LoadScreens() {
        // The scene file has to be written before LoadNow reads it.
        WriteAsset("scenes/Test Scene A",
                   {{"objects",
                     {{{"name", "Canvas"},
                       {"components", {{{"type", "UIManager"}}}},
                       {"children",
                        {Panel("Room", "RoomLocation"), Panel("Ear", "EarLocation"), Panel("Plain", "None"),
                         {{"name", "Group"}, {"children", {Panel("All", "AllLocation")}}}}}}}}});
        ASSERT_TRUE(SceneManager::LoadNow(0));
    }
    // Relies on Find skipping inactive objects. A destroyed or misspelled panel gives false as
    // well.
    static bool Shown(const char* name) { return GameObject::Find(name) != nullptr; }
    // Returns the recorded steps and empties the list, so each check sees just the steps since the
    // previous one.
    static std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
};

TEST_F(GameStateAndScreens, StateChangesNotifyOnceInOrderAndAreTraced) {
    auto& notify = GameStateManager::OnGameStateChange();
    EXPECT_EQ(notify.Count(), 1u);  // the do-nothing handler
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::None);
    std::vector<std::string> seen;
    // Their addresses tell the two handlers apart.
    int key1 = 0, key2 = 0;
    notify.Add(Callable<void(GameState)>::Lambda(&key1, [&](GameState s) { seen.push_back("1:" + std::string(NameOf(s))); }));
    notify.Add(Callable<void(GameState)>::Lambda(&key2, [&](GameState s) {
        EXPECT_EQ(GameStateManager::CurrentState(), s);  // already written when handlers run
        seen.push_back("2:" + std::string(NameOf(s)));
    }));

    GameStateManager::SetCurrentState(GameState::Menu);
    // Setting the same state again is ignored: there are four notifications for three calls, and
    // two trace lines.
    GameStateManager::SetCurrentState(GameState::Menu);
    GameStateManager::SetCurrentState(GameState::Game);
    EXPECT_EQ(seen, (std::vector<std::string>{"1:Menu", "2:Menu", "1:Game", "2:Game"}));

    std::vector<std::string> traced;
    for (const auto& l : trace::Captured())
        if (l["kind"] == "state") traced.push_back(l["name"]);
    EXPECT_EQ(traced, (std::vector<std::string>{"Menu", "Game"}));
}

TEST_F(GameStateAndScreens, EveryPanelIsHiddenAtCreationExceptTypeNone) {
    LoadScreens();
    EXPECT_FALSE(Shown("Room"));
    EXPECT_FALSE(Shown("Ear"));
    EXPECT_FALSE(Shown("All"));
    EXPECT_TRUE(Shown("Plain"));
    // Only the panel that stayed active was created (and activated) so far.
    EXPECT_EQ(Take(), (std::vector<std::string>{"InitData Plain", "ResetData Plain", "Activate Plain"}));
    // The list holds the hidden panels and the nested one too, otherwise a later state could not
    // show them.
    EXPECT_EQ(GameObject::Find("Canvas")->GetComponent<UIManager>()->ScreenPanels().size(), 4u);
}

TEST_F(GameStateAndScreens, StatesSwitchTheirPanelsAndTheAllLocationPanelReactivatesEachTime) {
    LoadScreens();
    // Drops the steps that the None panel recorded during loading.
    Take();
    // Ear and All are activated for the first time here, so InitData and ResetData run before
    // Activate for each.
    GameStateManager::SetCurrentState(GameState::Game);
    EXPECT_TRUE(Shown("Ear"));
    EXPECT_TRUE(Shown("All"));
    EXPECT_FALSE(Shown("Room"));
    EXPECT_FALSE(Shown("Plain"));  // a None panel is hidden by any switch
    EXPECT_EQ(Take(), (std::vector<std::string>{"InitData Ear", "ResetData Ear", "Activate Ear", "InitData All",
                                                "ResetData All", "Activate All"}));

    // This state switches no panels: nothing is hidden, shown or activated again.
    GameStateManager::SetCurrentState(GameState::LevelComplete);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(Shown("Ear"));
    EXPECT_TRUE(Shown("All"));

    // Room is new and gets all three steps, while All was created before and records just
    // Activate.
    GameStateManager::SetCurrentState(GameState::Menu);
    EXPECT_TRUE(Shown("Room"));
    EXPECT_FALSE(Shown("Ear"));
    // The AllLocation panel is hidden by the loop, then shown again: it activates anew.
    EXPECT_EQ(Take(), (std::vector<std::string>{"InitData Room", "ResetData Room", "Activate Room", "Activate All"}));

    GameStateManager::SetCurrentState(GameState::Game);
    // Both panels have been created by now, so neither InitData nor ResetData runs again.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Activate Ear", "Activate All"}));
}

TEST_F(GameStateAndScreens, PanelsHideThemselvesAndTheManagerLetsGoWhenDestroyed) {
    LoadScreens();
    GameStateManager::SetCurrentState(GameState::Game);
    // Fetched while the panel is visible, since Find would not return it once hidden.
    auto* ear = GameObject::Find("Ear")->GetComponent<ScreenPanel>();
    EXPECT_EQ(ear->GetScreenType(), ScreenType::EarLocation);
    ear->DeactivateScreen();
    EXPECT_FALSE(Shown("Ear"));

    // A destroyed panel is skipped; a destroyed manager is no longer notified.
    GameObject::Destroy(GameObject::Find("Canvas")->GetTransform().Find("Room")->GetGameObject());  // hidden: not found by name
    // Gives the destruction a frame to take effect before the next state change.
    Frames(1);
    // Menu would show Room, which no longer exists. The switch has to pass over it and still bring
    // All back.
    GameStateManager::SetCurrentState(GameState::Menu);
    EXPECT_TRUE(Shown("All"));
    // The do-nothing handler and the UIManager.
    EXPECT_EQ(GameStateManager::OnGameStateChange().Count(), 2u);
    GameObject::Destroy(*GameObject::Find("Canvas"));
    Frames(1);
    EXPECT_EQ(GameStateManager::OnGameStateChange().Count(), 1u);
    // Has no expectation of its own: the change just has to run through with the manager gone.
    GameStateManager::SetCurrentState(GameState::Game);
}

}  // namespace
}  // namespace ec::fw
