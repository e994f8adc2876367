// The bot as a player: --bot fail bursts a pimple with an earlier instrument
// and the failed level takes the game back to the Room; a bot (or the screen
// bot) that cannot get on reports it and fails the run instead of playing
// forever; the steering
// planner keeps the tip clear of pimples. The sounds of both runs are in the
// trace, though a headless run plays none out loud.
#include <algorithm>
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include "app/bot/SteeringPlanner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/presentation/InstrumentPanelController.h"
#include "platform/save/SaveStore.h"
#include "tests/app/bot/BotRunSupport.h"

namespace ec::app::test {
namespace {
namespace fs = std::filesystem;

// Trace lines of kind "audio" with that op and clip.
int Audio(const std::string& op, const std::string& clip) {
    int n = 0;
    for (const auto& l : trace::Captured()) n += l["kind"] == "audio" && l["op"] == op && l["clip"] == clip;
    return n;
}

TEST_F(BotRun, FailModeBurstsAPimpleWithAnEarlierInstrument) {
    // From a fresh data folder: levels 1 to 3 have no pimple and are cleared;
    // level 4 is failed, and failed again after Play in the Room.
    ASSERT_EQ(Play("fail", 5), 0);
    std::vector<std::pair<bool, int>> ends;
    for (const auto& e : Events("LevelCompleteEvent")) ends.emplace_back(e["fields"]["Success"], e["fields"]["Level"]);
    const std::vector<std::pair<bool, int>> expected{{true, 2}, {true, 3}, {true, 4}, {false, 4}, {false, 4}};
    EXPECT_EQ(ends, expected);
    EXPECT_EQ(VfxCount("PimpleHit"), 10);
    EXPECT_EQ(VfxCount("PimpleExplosion"), 2);
    EXPECT_EQ(Count("EarLevelFailedEvent"), 2);
    EXPECT_EQ(Count("EarLevelDoneEvent"), 3);
    // The pimple burst in the brush's turn, before the laser came in: each
    // failed level saw one turn start.
    const long firstFail = IndexOf("EarLevelFailedEvent");
    EXPECT_LT(IndexOf("ActivateNextInstrumentEvent", 3), firstFail);
    EXPECT_GT(IndexOf("ActivateNextInstrumentEvent", 4), firstFail);
    // The replay: Play after a failed level goes straight back to the ear.
    EXPECT_EQ(Count("SpawnCharacterEvent"), 4);  // the first Play and after each cleared level
    EXPECT_EQ(Count("FocusOnEarEvent"), 5);
    EXPECT_EQ(LastSceneLoaded(), "Room Scene");
    EXPECT_EQ(log::Count(log::Level::Error), 0);
    EXPECT_EQ(Audio("oneShot", "Audio/Pimple Squish"), 10);
    EXPECT_EQ(Audio("oneShot", "Audio/Burst Splat"), 2);
    EXPECT_EQ(Audio("oneShot", "Audio/Fail Sting"), 2);
    EXPECT_EQ(Audio("oneShot", "Audio/Win Jingle"), 3);
}

TEST_F(BotRun, ALevelOfEveryKindIsHeardInTheTrace) {
    ASSERT_EQ(Play("win", 1, 23), 0);
    for (const char* loop : {"Audio/Brush Scrub", "Audio/Laser Hum", "Audio/Laser Sizzle"}) {
        EXPECT_GE(Audio("play", loop), 1) << loop;
        EXPECT_EQ(Audio("play", loop), Audio("stop", loop)) << loop << ": every loop started ends";
    }
    for (const char* clip : {"Audio/Hook Squelch", "Audio/Hook Pop", "Audio/Hair Pluck", "Audio/Whoosh"})
        EXPECT_GE(Audio("oneShot", clip), 1) << clip;
    // The tweezers' grip on each hair, and the four first-use hints of a fresh data folder.
    int grips = 0;
    for (const auto& e : Events("EarElementIFocusEvent")) grips += e["fields"]["EarElementType"] == "Hair";
    EXPECT_EQ(Audio("oneShot", "Audio/Pop"), grips + 4);
    // A tick per element: per collection event, and per pimple (level 23 holds three; they publish none).
    EXPECT_EQ(Audio("oneShot", "Audio/Collect Tick"), Count("EarElementCollectedEvent") + 3);
    EXPECT_EQ(Audio("oneShot", "Audio/Win Jingle"), 1);
}

// An assets folder like the game's whose first level holds a debris no tip can
// reach.
fs::path AssetsWithAnUnreachableLevel(const fs::path& root) {
    const fs::path assets = fs::path(EC_SOURCE_DIR) / "assets";
    fs::create_directories(root / "Ear Levels");
    for (const auto& entry : fs::directory_iterator(assets))
        if (entry.path().filename() != "Ear Levels") fs::create_symlink(entry.path(), root / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(assets / "Ear Levels"))
        fs::create_symlink(entry.path(), root / "Ear Levels" / entry.path().filename());
    fs::remove(root / "Ear Levels" / "Level 01.json");
    std::ofstream(root / "Ear Levels" / "Level 01.json") << R"({"name": "Level 01", "components": [{"type": "EarLevel"}],
        "children": [{"template": "Ear/Elements/Debris", "name": "Debris 1", "position": [0, 0.5, 3.2], "rotation": [0, 0, 180]}]})";
    return root;
}

TEST_F(BotRun, AStuckBotFailsTheRun) {
    const fs::path assets = AssetsWithAnUnreachableLevel(data / "assets");
    for (const char* bot : {"win", "screen"}) {
        log::ResetCounts();
        EXPECT_EQ(Play(bot, 1, 1, assets.string()), 1) << bot;
        EXPECT_EQ(Count("LevelCompleteEvent"), 0) << bot;
        EXPECT_EQ(log::Count(log::Level::Error), 1) << bot;
    }
}

std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(BotRun, AStartLevelRunSavesAndReportsNothingAndItsRoomFollowsOnFromTheLevel) {
    // A player on level 3, two levels towards the laser, who has seen no hint.
    fs::create_directories(data);
    {
        platform::SaveStore store(data / "save.db");
        store.Save("LLI", 2);
        store.Save("ULI", 3);
        store.Save("DL", 2);
    }
    const std::string before = FileBytes(data / "save.db");
    // Level 10 cleared: the Room is that of a player on level 11, three
    // levels into the twelve towards the tweezers (the laser and the hook
    // unlocked before levels 4 and 8), not the saved player's.
    Options o;
    o.headless = true;
    o.dataDir = data.string();
    o.bot = "win";
    o.levels = 2;
    o.startLevel = 10;
    trace::ClearCaptured();
    trace::Capture(true);
    GameRun run(o, std::nullopt);
    ASSERT_TRUE(run.Launch());
    // Until the bot presses Play in the Room after the level.
    for (int frame = 0; frame < 60 * 120 && Count("SpawnCharacterEvent") == 0; ++frame) ASSERT_TRUE(run.Step(1.0 / 60.0));
    ASSERT_EQ(Count("EarLevelDoneEvent"), 1);
    ASSERT_EQ(Count("SpawnCharacterEvent"), 1);
    const GameObject* caption = GameObject::Find("Canvas");
    ASSERT_NE(caption, nullptr);
    const Transform* text = caption->GetTransform().Find("All Locations Screen/Level Info Panel/Level Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetGameObject().GetComponent<Text>()->String(), "Level 11");
    const Transform* panel = caption->GetTransform().Find("Room Location Screen/Instrument Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->GetGameObject().GetComponent<game::InstrumentPanelController>()->TargetPercent(), 25.0f);
    std::vector<std::string> shown;
    for (const Transform* icon : panel->Find("Progress Bar/Icons")->Children())
        if (icon->GetGameObject().ActiveSelf()) shown.push_back(icon->GetGameObject().Name());
    EXPECT_EQ(shown, std::vector<std::string>{"Tweezers"});
    run.Shutdown();
    trace::Capture(false);

    // Not a byte of the save store changed: no level, unlock, hint or patient.
    EXPECT_EQ(FileBytes(data / "save.db"), before);
    for (const char* sidecar : {"save.db-wal", "save.db-shm", "save.db-journal"})
        EXPECT_FALSE(fs::exists(data / sidecar)) << sidecar;
    // Nor one analytics report (a level finish without its start): no line, no file, no upload queue.
    const auto& lines = trace::Captured();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l["kind"] == "analytics"; }), 0);
    EXPECT_FALSE(fs::exists(data / "analytics"));
}

TEST(SteeringPlanner, KeepsTheTipClearOfPimples) {
    using game::CanalPoint;
    using bot::SteeringPlanner;
    struct Case {
        game::CanalPoint from, to;
        bool pimple;
        std::size_t points;  // 1: straight
    };
    const Case cases[] = {
        {{0, 1.0f}, {90, 1.0f}, false, 1},  // nothing in the way: straight
        {{0, 1.0f}, {90, 1.0f}, true, 3},   // the pimple at 45° between: turn elsewhere
        {{-170, 0.5f}, {170, 0.5f}, true, 1},  // the short way across 180° misses it
    };
    for (const Case& c : cases) {
        SteeringPlanner planner;
        if (c.pimple) planner.AddObstacle({45, 1.0f});
        const bot::SteeringPath path = planner.Plan(c.from, c.to);
        EXPECT_TRUE(path.clear);
        ASSERT_EQ(path.count, c.points) << c.from.angle << " -> " << c.to.angle;
        EXPECT_FLOAT_EQ(path.points[path.count - 1].angle, c.to.angle);
        // Walk it: never within touch of the pimple.
        game::CanalPoint at = c.from;
        for (std::size_t i = 0; i < path.count; ++i) {
            EXPECT_TRUE(planner.Clear(at, path.points[i]));
            at = path.points[i];
        }
    }
    // Rings of pimples at 1.2 and 1.6 deep, open only along the two angles:
    // leave the rings' depths along the angle, turn there, and come back.
    SteeringPlanner planner;
    for (float a : {-120.0f, -90.0f, -60.0f, -30.0f, 60.0f, 90.0f, 120.0f})
        for (float d : {1.2f, 1.6f}) planner.AddObstacle({a, d});
    const bot::SteeringPath path = planner.Plan({-165, 1.6f}, {15, 1.6f});
    EXPECT_TRUE(path.clear);
    ASSERT_EQ(path.count, 3u);
    const float turnDepth = path.points[1].depth;
    EXPECT_TRUE(turnDepth < 1.2f - SteeringPlanner::kKeepAway || turnDepth > 1.6f + SteeringPlanner::kKeepAway) << turnDepth;
}

}  // namespace
}  // namespace ec::app::test
