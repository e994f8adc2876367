// The whole game from a fresh data folder: `--bot win --levels 25` plays from
// launch through 25 cleared levels, back to the Room after each. The unlock
// pop-up opens before levels 4, 8 and 20 and never again, and the two
// analytics files hold exactly the reports of those 25 levels, with their
// types.
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include <vector>
#include <fmt/format.h>
#include "tests/app/bot/BotRunSupport.h"

namespace ec::app::test {
namespace {
using nlohmann::json;

std::vector<json> Lines(const std::filesystem::path& file) {
    std::vector<json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(json::parse(line));
    return out;
}

// The reports (lines with a name) of a service's file.
std::vector<json> Reports(const std::vector<json>& lines) {
    std::vector<json> out;
    for (const json& l : lines)
        if (l.contains("name")) out.push_back(l);
    return out;
}

TEST_F(BotRun, TwentyFiveLevelsFromAFreshInstall) {
    ASSERT_EQ(Play("win", 25), 0);
    EXPECT_EQ(log::Count(log::Level::Error), 0);

    const auto ends = Events("LevelCompleteEvent");
    ASSERT_EQ(ends.size(), 25u);
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(ends[i]["fields"]["Success"], true) << "level " << i + 1;
        EXPECT_EQ(ends[i]["fields"]["Level"], i + 2);
    }
    EXPECT_EQ(Count("EarLevelDoneEvent"), 25);
    EXPECT_EQ(Count("EarLevelFailedEvent"), 0);
    EXPECT_EQ(VfxCount("PimpleHit"), 0);
    EXPECT_EQ(LastSceneLoaded(), "Room Scene");

    // The levels' own files, in order: the last is level 25, not one drawn at random.
    std::vector<std::string> shown, inOrder;
    for (const auto& l : trace::Captured())
        if (l["kind"] == "level" && l["op"] == "shown") shown.push_back(l["file"]);
    for (int n = 1; n <= 25; ++n) inOrder.push_back(fmt::format("Ear Levels/Level {:02}.json", n));
    EXPECT_EQ(shown, inOrder);

    // Next on the unlock pop-up: once in the Room after levels 3, 7 and 19.
    std::vector<int> nextAfter;  // the number of levels cleared when Next was tapped
    int cleared = 0;
    for (const auto& l : trace::Captured()) {
        if (l["kind"] == "event" && l["name"] == "LevelCompleteEvent") ++cleared;
        if (l["kind"] == "click" && l["object"] == "Next Button") nextAfter.push_back(cleared);
    }
    EXPECT_EQ(nextAfter, (std::vector<int>{3, 7, 19}));

    // AppMetrica: the first start, then per cleared level its finish, and the
    // next level's start when the Room reopens and again at Play; each flushed.
    const auto metricaLines = Lines(data / "analytics" / "appmetrica.jsonl");
    std::vector<json> expected{{{"name", "level_start"}, {"params", {{"level", 1}}}}};
    for (int n = 1; n <= 25; ++n) {
        expected.push_back({{"name", "level_finish"}, {"params", {{"level", n + 1}, {"result", "win"}}}});
        expected.push_back({{"name", "level_start"}, {"params", {{"level", n + 1}}}});
        if (n < 25) expected.push_back({{"name", "level_start"}, {"params", {{"level", n + 1}}}});
    }
    EXPECT_EQ(Reports(metricaLines), expected);
    int flushes = 0;
    for (const json& l : metricaLines) flushes += l.value("op", "") == "flush";
    EXPECT_EQ(flushes, static_cast<int>(expected.size()));

    // Facebook: one level-achieved report per cleared level.
    std::vector<json> achieved;
    for (int n = 1; n <= 25; ++n)
        achieved.push_back({{"name", "fb_mobile_level_achieved"},
                            {"params", {{"fb_content_id", "Level Achieved"}, {"fb_level", n + 1}, {"fb_success", true}}}});
    const auto facebook = Reports(Lines(data / "analytics" / "facebook.jsonl"));
    EXPECT_EQ(facebook, achieved);
    // Equal numbers could still be floats: the levels are integers.
    for (const json& r : Reports(metricaLines)) EXPECT_TRUE(r["params"]["level"].is_number_integer()) << r;
    for (const json& r : facebook) EXPECT_TRUE(r["params"]["fb_level"].is_number_integer()) << r;
}

}  // namespace
}  // namespace ec::app::test
