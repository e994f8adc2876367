// The levels container: which level is shown, how a shown level registers its
// elements, and how they grow in and start the turns after the camera arrives.
#include <string>
#include <vector>
#include "engine/scene/Transform.h"
#include "game/ear/levels/EarLevelsController.h"
#include "tests/support/EarTestSupport.h"

namespace ec::game::test {
namespace {
using fw::EarElementType;
using fw::InstrumentType;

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
             Level("Level 2", {Element("Hair", 0, 1.0f)})});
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
    LoadEar({Level("Level 1", elements)});
    Frames(30);
    EXPECT_EQ(Count("ActivateNextInstrumentEvent"), 0);  // nothing before the camera is there
    fw::PubSubManager::Publish(fw::EarCameraOnPositionEvent{});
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

}  // namespace
}  // namespace ec::game::test
