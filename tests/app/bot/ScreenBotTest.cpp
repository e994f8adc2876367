// The screen bot: its hands know the screen only through ScreenFrame, see it
// a reaction time late, and steer by what the picture shows (a toy canal
// drawn in perspective, where the tip on an element's pixel is not yet at its
// depth); its hand's noise repeats per seed; in the game it clears level 1.
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>
#include "app/bot/BotFinger.h"
#include "app/bot/ScreenEarPlayer.h"
#include "app/bot/ScreenMemory.h"
#include "engine/input/Input.h"
#include "tests/app/bot/BotRunSupport.h"
#include "tests/support/EngineFixture.h"

namespace ec::app::test {
namespace {
namespace fs = std::filesystem;
using bot::ScreenFrame;
using bot::ScreenMemory;

TEST(ScreenMemory, RecallsWhatWasOnScreenAReactionTimeAgo) {
    ScreenMemory memory;
    // Frames of 1/60 s; each frame's time names it.
    const auto play = [&memory](int frames) {
        for (int n = 0; n < frames; ++n) {
            ScreenFrame& f = memory.Next();
            f.where = bot::Location::Ear;
            f.time = n / 60.0;
        }
    };
    struct Case {
        int frames;         // shown so far (the last at (frames-1)/60 s)
        double now;
        double recalled;    // -1: nothing that old yet
    };
    const Case cases[] = {
        {1, 0.0, -1.0},
        {15, 14 / 60.0, -1.0},          // 0.233 s: not yet a reaction time
        {16, 15 / 60.0, 0.0},           // exactly 0.25 s after the first
        {100, 99 / 60.0, 84 / 60.0},    // always 15 frames back at 60 a second
        {100, 99 / 60.0 + 0.01, 84 / 60.0},
        {1000, 999 / 60.0, 984 / 60.0},  // the ring wraps
    };
    for (const Case& c : cases) {
        memory.Clear();
        play(c.frames);
        const ScreenFrame& seen = memory.Recall(c.now);
        if (c.recalled < 0.0) {
            EXPECT_EQ(seen.where, bot::Location::None) << c.frames;
        } else {
            EXPECT_EQ(seen.where, bot::Location::Ear) << c.frames;
            EXPECT_NEAR(seen.time, c.recalled, 1e-9) << c.frames;
        }
    }
}

// The hands' includes, followed through the repository: nothing of the
// game's objects, scenes or physics, nor the bot's own view of canal
// coordinates, is within their reach.
TEST(ScreenEarPlayer, SeesTheGameOnlyThroughTheScreenFrame) {
    const fs::path root = EC_SOURCE_DIR;
    const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    std::set<std::string> seen;
    std::vector<std::string> open{"app/bot/ScreenEarPlayer.cpp"};
    while (!open.empty()) {
        const std::string file = open.back();
        open.pop_back();
        if (!seen.insert(file).second) continue;
        std::ifstream in(root / file);
        ASSERT_TRUE(in) << file;
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_search(line, m, include)) open.push_back(m[1]);
        }
    }
    const std::set<std::string> allowed{
        "app/bot/ScreenEarPlayer.cpp", "app/bot/ScreenEarPlayer.h", "app/bot/ScreenFrame.h", "app/bot/ScreenMemory.h",
        "app/bot/Seen.h",              "app/bot/BotFinger.h",       "app/bot/GaugeHand.h",   "framework/core/SharedTypes.h",
        "engine/core/EnumNames.h"};
    for (const std::string& file : seen) EXPECT_TRUE(allowed.contains(file)) << file << " is within the hands' reach";
}

// A canal drawn in perspective down its axis: a point at an angle and depth,
// at a distance from the axis, shows at centre + (focal · radius / (depth +
// eye)) in that direction. The tip is 0.45 from the axis and the elements 0.5,
// so the tip over an element's pixel is shallower than it.
class ToyCanal {
public:
    struct Element {
        float angle, depth;
        bool taken = false;
    };
    explicit ToyCanal(std::vector<Element> elements) : elements(std::move(elements)) {}

    ScreenFrame Frame(double time) const {
        ScreenFrame f;
        f.where = bot::Location::Ear;
        f.time = time;
        f.instrument = {true, fw::InstrumentType::Brush, Pixel(angle, depth, 0.45f)};
        for (std::size_t k = 0; k < elements.size(); ++k) {
            if (elements[k].taken) continue;
            bot::ScreenElement& e = f.elements[f.elementCount++];
            e.mark = static_cast<int>(k);
            e.kind = fw::EarElementType::Debris;
            e.at = Pixel(elements[k].angle, elements[k].depth, 0.5f);
            e.size = 1.0f;
        }
        return f;
    }
    // The controls: right turns, up pushes in.
    void Drag(glm::vec2 d) {
        angle += 0.006f * d.x;
        depth = std::clamp(depth + 0.0044f * d.y, 0.0f, 2.8f);
        for (Element& e : elements)
            if (std::abs(std::remainder(angle - e.angle, 6.2831853f)) < 0.12f && std::abs(depth - e.depth) < 0.12f)
                e.taken = true;
    }
    int Left() const { return static_cast<int>(std::count_if(elements.begin(), elements.end(), [](const Element& e) { return !e.taken; })); }

private:
    static glm::vec2 Pixel(float a, float d, float radius) {
        return glm::vec2(540.0f, 960.0f) + 900.0f * radius / (d + 1.4f) * glm::vec2(std::cos(a), std::sin(a));
    }
    std::vector<Element> elements;
    float angle = 1.5708f;  // straight up
    float depth = 0.0f;
};

class ScreenHands : public ec::test::EngineFixture {
protected:
    struct Played {
        std::vector<glm::vec2> path;  // the finger, each frame it was down
        double firstTouch = -1.0;
        double cleared = -1.0;
    };
    Played Play(std::uint32_t seed, ToyCanal canal, double seconds = 60.0) {
        Input::SetScreenSize({1080, 1920});
        bot::ScreenEarPlayer hands(seed);
        bot::BotFinger finger;
        ScreenMemory memory;
        Played out;
        const float dt = 1.0f / 60.0f;
        for (int n = 0; n < static_cast<int>(seconds * 60.0); ++n) {
            const double now = n / 60.0;
            memory.Next() = canal.Frame(now);
            const bool wasDown = finger.IsDown();
            const glm::vec2 before = finger.Position();
            hands.Act(memory.Recall(now), finger, dt);
            Input::BeginFrame();
            if (finger.IsDown()) {
                if (out.firstTouch < 0.0) out.firstTouch = now;
                out.path.push_back(finger.Position());
                if (wasDown) canal.Drag(finger.Position() - before);
            }
            if (canal.Left() == 0) {
                out.cleared = now;
                break;
            }
        }
        return out;
    }
    const std::vector<ToyCanal::Element> twoFlakes{{0.6f, 0.4f}, {-2.0f, 1.3f}};
};

TEST_F(ScreenHands, ClearTheCanalByWhatTheScreenShows) {
    const Played p = Play(7, ToyCanal(twoFlakes));
    EXPECT_GT(p.cleared, 0.0) << "flakes left after a minute";
    // It first sees the instrument a reaction time late and waits for it to
    // be still before its first stroke.
    EXPECT_GE(p.firstTouch, ScreenMemory::kDelay + bot::ScreenEarPlayer::kSettle - 1e-6);
    EXPECT_LT(p.firstTouch, ScreenMemory::kDelay + bot::ScreenEarPlayer::kSettle + 0.05);
}

TEST_F(ScreenHands, TheirNoiseRepeatsPerSeed) {
    const Played a = Play(7, ToyCanal(twoFlakes), 8.0);
    const Played b = Play(7, ToyCanal(twoFlakes), 8.0);
    const Played c = Play(8, ToyCanal(twoFlakes), 8.0);
    EXPECT_EQ(a.path, b.path);
    EXPECT_NE(a.path, c.path);
}

class ScreenBotRun : public BotRun {};

TEST_F(ScreenBotRun, ClearsLevelOneAndPlaysTheSameEachRun) {
    ASSERT_EQ(Play("screen", 1, 1), 0);
    const auto first = Events();
    ASSERT_EQ(Count("LevelCompleteEvent"), 1);
    EXPECT_TRUE(Events("LevelCompleteEvent")[0]["fields"]["Success"]);
    EXPECT_EQ(log::Count(log::Level::Error), 0);
    ASSERT_EQ(Play("screen", 1, 1), 0);
    EXPECT_EQ(Events(), first);
}

}  // namespace
}  // namespace ec::app::test
