// The monkey: random input through whole levels, headless and in-process. It
// must come back to the Room (its time box hands over to the bot), log no
// error, and repeat itself exactly for the same seed.
#include <gtest/gtest.h>
#include <string>
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "tests/app/bot/BotRunSupport.h"

namespace ec::app {
namespace {

class MonkeyRun : public test::BotRun {
protected:
    // The scene loads of a monkey run of `frames` frames from a fresh folder.
    std::vector<std::string> Scenes(std::uint32_t seed, long long frames) {
        std::filesystem::remove_all(data);
        Options o;
        o.headless = true;
        o.dataDir = data.string();
        o.monkey = seed;
        o.frames = frames;
        trace::ClearCaptured();
        trace::Capture(true);
        GameRun run(o, std::nullopt);
        EXPECT_EQ(run.Run(), 0);
        trace::Capture(false);
        std::vector<std::string> scenes;
        for (const auto& l : trace::Captured())
            if (l["kind"] == "scene" && l["op"] == "loaded") scenes.push_back(l["name"]);
        return scenes;
    }
};

TEST_F(MonkeyRun, PlaysLevelsThroughAndComesBackToTheRoomWithoutAnError) {
    for (std::uint32_t seed : {1u, 2u}) {
        log::ResetCounts();
        const auto scenes = Scenes(seed, 8000);
        int returns = 0;
        for (std::size_t i = 1; i < scenes.size(); ++i) returns += scenes[i - 1] == "Ear Scene" && scenes[i] == "Room Scene";
        EXPECT_GE(returns, 1) << "seed " << seed;
        EXPECT_EQ(log::Count(log::Level::Error), 0) << "seed " << seed;
    }
}

TEST_F(MonkeyRun, TheSameSeedPlaysTheSameRun) {
    auto trace = [&](std::uint32_t seed) {
        Scenes(seed, 3000);
        std::vector<std::string> lines;
        for (const auto& l : trace::Captured())
            if (l["kind"] == "event") lines.push_back(l.dump());
        return lines;
    };
    const auto first = trace(5);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, trace(5));
}

}  // namespace
}  // namespace ec::app
