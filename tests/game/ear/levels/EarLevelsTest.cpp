// The levels container: which level is shown, how a shown level registers its
// elements, and how they grow in and start the turns after the camera arrives.
#include <string>
#include <vector>
#include "engine/core/Time.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/core/PubSubManager.h"
#include "framework/flow/SceneLocationManager.h"
#include "game/core/events/EarEvents.h"
#include "game/ear/levels/EarLevelsController.h"
#include "game/progression/EarLevelManager.h"
#include "tests/support/EarTestSupport.h"

namespace ec::game::test {
namespace {
using game::EarElementType;
using game::InstrumentType;

class EarLevels : public EarFixture {};

TEST_F(EarLevels, ShowLevelByIndex) {
    json levels = json::array();
    for (int i = 1; i <= 25; ++i) levels.push_back(Level("Level " + std::to_string(i), json::array()));
    EarLevelManager::OverrideLevelForRun(6, 7);
    LoadEar(levels);
    auto& controller = Get<EarLevelsController>("Ear Levels");
    ASSERT_EQ(controller.LevelsList().size(), 25u);
    auto shown = [&] {
        std::vector<int> out;
        for (std::size_t i = 0; i < controller.LevelsList().size(); ++i)
            if (controller.LevelsList()[i]->GetGameObject().ActiveSelf()) out.push_back(static_cast<int>(i) + 1);
        return out;
    };
    // At creation: the level to load, 0-based, shown 1-based.
    EXPECT_EQ(shown(), std::vector<int>{7});
    controller.ShowLevelByIndex(3);
    EXPECT_EQ(shown(), std::vector<int>{3});
    controller.ShowLevelByIndex(-1);
    EXPECT_EQ(shown().size(), 25u);
    for (int outside : {30, 26, 0, -2}) {
        controller.ShowLevelByIndex(outside);
        EXPECT_TRUE(shown().empty()) << outside;
    }
}

TEST_F(EarLevels, ATestLevelKeepsTheAuthoredActiveStates) {
    json doc = {{"name", "Test Level"},
                {"objects", {{{"name", "Levels"}, {"children", {Level("Level 1", json::array()), Level("Level 2", json::array(), true)}}},
                             {{"name", "Ear Levels"},
                              {"components", {{{"type", "EarLevelsController"}, {"levelsContainer", "Levels"}, {"testLevel", true}}}}}}}};
    SceneLoader::LoadScene(std::make_shared<json>(std::move(doc)), "Test Level.json", TheWorld().ActiveScene());
    EXPECT_FALSE(Find("Levels/Level 1").ActiveSelf());
    EXPECT_TRUE(Find("Levels/Level 2").ActiveSelf());
}

TEST_F(EarLevels, AShownLevelRegistersItsKindsInKindOrderAndHidesItsElements) {
    // Hierarchy order wax first; registration goes by kind: Debris (1) before Wax (3).
    LoadEar({Level("Level 1", {Element("Wax", 90, 2.0f), Element("Debris", 0, 0.6f), Element("Debris", 0, 1.2f),
                               Element("Debris", 180, 1.8f)}),
             Level("Level 2", json::array({Element("Hair", 0, 1.0f)}))});
    EXPECT_EQ(EarLevelManager::InstrumentTypesForLevel(), (std::vector<InstrumentType>{InstrumentType::Brush, InstrumentType::Hook}));
    EXPECT_EQ(EarLevelManager::ElementsLeft(EarElementType::Debris), 3);
    EXPECT_EQ(EarLevelManager::ElementsLeft(EarElementType::Wax), 1);
    EXPECT_EQ(EarLevelManager::ElementsLeft(EarElementType::Hair), 0);  // level 2 is not created
    auto& level = Get<EarLevel>("Levels/Level 1");
    ASSERT_EQ(level.LevelElementList().size(), 4u);
    EXPECT_EQ(level.LevelElementList()[0]->ElementType(), EarElementType::Wax);
    for (auto& e : level.LevelElementList()) EXPECT_EQ(e->GetTransform().LocalScale(), glm::vec3(0.0f));
}

TEST_F(EarLevels, ElementsGrowAfterTheCameraArrivesAndTheTurnsStartHalfwayThroughTheStagger) {
    json elements = json::array();
    for (int i = 0; i < 10; ++i) elements.push_back(Element("Debris", 36.0f * i, 0.5f + 0.2f * i));
    LoadEar(json::array({Level("Level 1", elements)}));
    Frames(30);
    EXPECT_EQ(Count("ActivateNextInstrumentEvent"), 0);  // nothing before the camera is there
    fw::PubSubManager::Publish(game::EarCameraOnPositionEvent{});
    const long long published = Time::FrameCount();
    ASSERT_TRUE(FramesUntil([] { return Count("ActivateNextInstrumentEvent") == 1; }, 120));
    // (0.1 + 0.02 * 10) * 0.5 = 0.15 s: the 9th frame after the event.
    EXPECT_EQ(Events("ActivateNextInstrumentEvent")[0]["frame"].get<long long>() - published, 9);
    EXPECT_EQ(EarLevelManager::CurrentInstrumentType(), InstrumentType::Brush);
    auto& level = Get<EarLevel>("Levels/Level 1");
    // The last one starts at 0.28 s and has grown by 0.78 s.
    EXPECT_LT(level.LevelElementList()[9]->GetTransform().LocalScale().x, 1.0f);
    Frames(40);
    for (auto& e : level.LevelElementList()) EXPECT_FLOAT_EQ(e->GetTransform().LocalScale().x, 1.0f);
}

// A level whose elements cannot be built is never shown: it would hold no
// element and win at once. The next level that can be built is played.
TEST_F(EarLevels, ALevelThatCannotBeBuiltIsSkippedAndNeverWinsByItself) {
    auto deferred = [](json level) {
        level["deferChildren"] = true;
        return level;
    };
    json bad = Element("Debris", 0, 1.2f, "Debris 1");
    bad["position"] = {0.4, "x", 1.75};
    LoadEar({deferred(Level("Level 1", {bad})), deferred(Level("Level 2", {Element("Debris", 0, 1.2f)}))});
    EXPECT_FALSE(Find("Levels/Level 1").ActiveSelf());
    EXPECT_TRUE(Find("Levels/Level 2").ActiveSelf());
    EXPECT_EQ(EarLevelManager::LoadLevelIndex(), 1);
    EXPECT_EQ(EarLevelManager::ElementsLeft(EarElementType::Debris), 1);
    std::vector<std::string> errors;
    for (const json& l : trace::Captured())
        if (l.value("kind", "") == "log" && l.value("level", "") == "error") errors.push_back(l["message"]);
    ASSERT_EQ(errors.size(), 2u);
    // The entry's own value, written in the level's file, not in the element's template.
    EXPECT_EQ(errors[0], "Ear Test.json: object 'Levels/Level 1/Debris 1': field 'position' should be an array of three numbers");
    EXPECT_EQ(errors[1], "level 1 cannot be built (its error is above); level 2 is played instead");

    // Nothing is won, nor is any level counted done, until its elements are cleaned.
    fw::PubSubManager::Publish(game::EarCameraOnPositionEvent{});
    Frames(60);
    EXPECT_EQ(Count("LevelCompleteEvent"), 0);
    EXPECT_EQ(EarLevelManager::CurrentInstrumentType(), InstrumentType::Brush);
    EXPECT_EQ(EarLevelManager::LoadLevelIndex(), 1);
}

// A level whose own file cannot be read keeps its place in the list, so the
// levels after it keep their numbers; it fails only when it is to be shown.
TEST_F(EarLevels, ALevelWhoseFileCannotBeReadKeepsItsPlaceAndIsSkipped) {
    Resources::Replace("Test Levels/Unreadable", nullptr);  // as a file that did not parse
    json unread = {{"template", "Test Levels/Unreadable"}, {"name", "Level 2"}, {"active", false}, {"deferChildren", true}};
    json third = Level("Level 3", {Element("Debris", 0, 1.2f)});
    third["deferChildren"] = true;
    EarLevelManager::OverrideLevelForRun(1, 2);
    LoadEar({Level("Level 1", {Element("Debris", 0, 1.0f)}), unread, third});
    auto& controller = Get<EarLevelsController>("Ear Levels");
    ASSERT_EQ(controller.LevelsList().size(), 3u);
    EXPECT_FALSE(controller.LevelsList()[1]);
    EXPECT_TRUE(Find("Levels/Level 3").ActiveSelf());
    EXPECT_EQ(EarLevelManager::LoadLevelIndex(), 2);
    std::vector<std::string> errors;
    for (const json& l : trace::Captured())
        if (l.value("kind", "") == "log" && l.value("level", "") == "error") errors.push_back(l["message"]);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Ear Test.json: object 'Levels/Level 2': field 'template' names a template that could not be read: 'Test Levels/Unreadable'");
    EXPECT_EQ(errors[1], "level 2 cannot be built (its error is above); level 3 is played instead");
}

TEST_F(EarLevels, WithNoLevelThatCanBeBuiltTheGameGoesBackToTheRoom) {
    json bad = Element("Debris", 0, 1.2f);
    bad["rotation"] = "up";
    json level = Level("Level 1", {bad});
    level["deferChildren"] = true;
    fw::SceneLocationManager::SetSceneLocationType(fw::SceneLocationType::Ear);
    LoadEar({level});
    EXPECT_FALSE(Find("Levels/Level 1").ActiveSelf());
    EXPECT_EQ(fw::SceneLocationManager::GetSceneLocationType(), fw::SceneLocationType::Room);
    EXPECT_TRUE(SceneManager::HasPending());
    fw::PubSubManager::Publish(game::EarCameraOnPositionEvent{});
    Frames(1);
    EXPECT_EQ(Count("LevelCompleteEvent"), 0);
}

}  // namespace
}  // namespace ec::game::test
