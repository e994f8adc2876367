// One level of each class, opened directly (--start-level) and cleared by the
// bot through touches alone: debris only, debris with pimples, with wax, and
// all four kinds. The trace shows every element collected, no pimple hurt,
// the level's end (LevelCompleteEvent before EarLevelDoneEvent) within a
// minute of game time from the camera's arrival, and the way back to the Room.
#include <gtest/gtest.h>
#include <fstream>
#include <map>
#include <string>
#include <fmt/format.h>
#include "tests/app/bot/BotRunSupport.h"

namespace ec::game {
namespace {

struct LevelClass {
    const char* name;
    int level;
};
void PrintTo(const LevelClass& c, std::ostream* os) { *os << c.name << " (level " << c.level << ")"; }

class LevelClasses : public app::test::BotRun, public ::testing::WithParamInterface<LevelClass> {};

std::map<std::string, int> ElementCounts(int level) {
    std::ifstream in(fmt::format("{}/assets/Ear Levels/Level {:02}.json", EC_SOURCE_DIR, level));
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::map<std::string, int> n;
    for (const auto& c : doc["children"]) {
        const std::string t = c["template"];
        ++n[t.substr(t.rfind('/') + 1)];
    }
    return n;
}

TEST_P(LevelClasses, TheBotClearsTheLevel) {
    const int level = GetParam().level;
    ASSERT_EQ(Play("win", 1, level), 0);

    ASSERT_EQ(Count("LevelCompleteEvent"), 1);
    const auto done = Events("LevelCompleteEvent")[0];
    EXPECT_EQ(done["fields"]["Success"], true);
    EXPECT_EQ(done["fields"]["Level"], level + 1);
    ASSERT_GE(IndexOf("EarLevelDoneEvent"), 0);
    EXPECT_LT(IndexOf("LevelCompleteEvent"), IndexOf("EarLevelDoneEvent"));
    EXPECT_EQ(Count("EarLevelFailedEvent"), 0);
    EXPECT_EQ(VfxCount("PimpleHit"), 0) << "the bot steered into a pimple";

    // Every element of the file was taken: one collection per debris, wax and hair.
    std::map<std::string, int> collected;
    for (const auto& e : Events("EarElementCollectedEvent")) ++collected[e["fields"]["EarElementType"].get<std::string>()];
    auto expected = ElementCounts(level);
    expected.erase("Pimple");  // evaporated, never reported as collected
    EXPECT_EQ(collected, expected);

    const double arrived = Events("EarCameraOnPositionEvent").at(0)["time"];
    EXPECT_LT(done["time"].get<double>() - arrived, 60.0);
    EXPECT_EQ(LastSceneLoaded(), "Room Scene");
    EXPECT_EQ(log::Count(log::Level::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Ear, LevelClasses,
                         ::testing::Values(LevelClass{"DebrisOnly", 2}, LevelClass{"DebrisAndPimples", 6},
                                           LevelClass{"WithWax", 12}, LevelClass{"AllFourKinds", 23}),
                         [](const ::testing::TestParamInfo<LevelClass>& info) { return info.param.name; });

}  // namespace
}  // namespace ec::game
