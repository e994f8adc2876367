// The screen bot: its hands know the screen only through ScreenFrame, see it
// a reaction time late, and steer by what is drawn — a toy canal in
// perspective (where the tip on an element's pixel is not yet at its depth),
// or its canal map, around a pimple's marker; its hand's noise repeats per
// seed; in the game it clears level 1 within 20 s.
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>
#include "app/bot/BotFinger.h"
#include "app/bot/MapRoute.h"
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
        "app/bot/Seen.h",              "app/bot/BotFinger.h",       "app/bot/GaugeHand.h",   "game/core/GameTypes.h",
        "engine/core/EnumNames.h",     "app/bot/MapRoute.h"};
    for (const std::string& file : seen) EXPECT_TRUE(allowed.contains(file)) << file << " is within the hands' reach";
}

// A canal drawn in perspective down its axis: a point at an angle and depth,
// at a distance from the axis, shows at centre + (focal · radius / (depth +
// eye)) in that direction. The tip is 0.45 from the axis and the elements 0.5,
// so the tip over an element's pixel is shallower than it. With `map`, the
// screen also has a canal map (angle across, a turn its width; depth up).
class ToyCanal {
public:
    struct Element {
        float angle, depth;
        game::EarElementType kind = game::EarElementType::Debris;
        bool taken = false;
    };
    static constexpr float kTouch = 0.2f;  // tip to element, in canal units
    ToyCanal(std::vector<Element> elements, bool map) : elements(std::move(elements)), map(map) {}

    ScreenFrame Frame(double time) const {
        ScreenFrame f;
        f.where = bot::Location::Ear;
        f.time = time;
        f.screen = {1080.0f, 1920.0f};
        f.instrument = {true, game::InstrumentType::Brush, true, Pixel(angle, depth, 0.45f)};
        for (std::size_t k = 0; k < elements.size(); ++k) {
            if (elements[k].taken) continue;
            bot::ScreenElement& e = f.elements[f.elementCount++];
            e.mark = static_cast<int>(k);
            e.kind = elements[k].kind;
            e.at = Pixel(elements[k].angle, elements[k].depth, 0.5f);
            e.size = 1.0f;
            if (map) f.map.elements[f.map.elementCount++] = {true, OnMap(elements[k].angle, elements[k].depth), glm::vec2(20.0f),
                                                            glm::vec4(1.0f), elements[k].kind};
        }
        if (map) {
            f.map.shown = true;
            f.map.min = kMapMin;
            f.map.max = kMapMin + kMapSize;
            f.map.tip = {true, OnMap(angle, depth), glm::vec2(24.0f), glm::vec4(1.0f), game::EarElementType::None};
            // The reach outline: the touch distance either way, its colour
            // the cue: near a pimple, in reach of a flake, else free.
            f.map.reach = {true, f.map.tip.at, glm::vec2(2.0f * kTouch / 0.45f / 6.2831853f * kMapSize.x, 2.0f * kTouch / 2.8f * kMapSize.y),
                           glm::vec4(1.0f), game::EarElementType::None};
            f.map.cue = bot::TipCue::Free;
            for (const Element& e : elements) {
                if (e.taken) continue;
                const float apart = Apart(e);
                if (e.kind == game::EarElementType::Pimple && apart < kTouch + 0.12f) f.map.cue = bot::TipCue::Danger;
                else if (e.kind != game::EarElementType::Pimple && apart < kTouch + 0.03f && f.map.cue == bot::TipCue::Free)
                    f.map.cue = bot::TipCue::InReach;
            }
        }
        return f;
    }
    // The controls: right turns, up pushes in.
    void Drag(glm::vec2 d) {
        angle += 0.006f * d.x;
        depth = std::clamp(depth + 0.0044f * d.y, 0.0f, 2.8f);
        for (Element& e : elements) {
            if (Apart(e) >= kTouch) continue;
            if (e.kind == game::EarElementType::Pimple) ++hurts;
            else e.taken = true;
        }
    }
    int Left() const {
        return static_cast<int>(std::count_if(elements.begin(), elements.end(), [](const Element& e) {
            return !e.taken && e.kind != game::EarElementType::Pimple;
        }));
    }
    int hurts = 0;  // frames the tip touched a pimple

private:
    float Apart(const Element& e) const {
        return glm::length(glm::vec2(0.45f * std::remainder(angle - e.angle, 6.2831853f), depth - e.depth));
    }
    static constexpr glm::vec2 kMapMin{100.0f, 1400.0f};
    static constexpr glm::vec2 kMapSize{600.0f, 400.0f};
    static glm::vec2 Pixel(float a, float d, float radius) {
        return glm::vec2(540.0f, 960.0f) + 900.0f * radius / (d + 1.4f) * glm::vec2(std::cos(a), std::sin(a));
    }
    static glm::vec2 OnMap(float a, float d) {
        // Straight up (pi/2) in the middle; the entry at the bottom.
        const float across = std::remainder(a - 1.5707963f, 6.2831853f) / 6.2831853f;
        return kMapMin + glm::vec2((across + 0.5f) * kMapSize.x, d / 2.8f * kMapSize.y);
    }
    std::vector<Element> elements;
    bool map;
    float angle = 1.5707963f;  // straight up
    float depth = 0.0f;
};

class ScreenHands : public ec::test::EngineFixture {
protected:
    struct Played {
        std::vector<glm::vec2> path;  // the finger, each frame it was down
        double firstTouch = -1.0;
        double cleared = -1.0;
        int hurts = 0;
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
        out.hurts = canal.hurts;
        return out;
    }
    const std::vector<ToyCanal::Element> twoFlakes{{0.6f, 0.4f}, {-2.0f, 1.3f}};
    // A deep flake 80° round from where the tip comes in, and a pimple half
    // way on the straight way to it (the way in along the flake's own angle
    // stays clear, as the level rules keep it).
    const std::vector<ToyCanal::Element> pimpleOnTheWay{{1.5707963f + 1.4f, 1.6f},
                                                       {1.5707963f + 0.7f, 0.8f, game::EarElementType::Pimple}};
};

TEST_F(ScreenHands, ClearTheCanalByWhatTheScreenShows) {
    const Played p = Play(7, ToyCanal(twoFlakes, false));
    EXPECT_GT(p.cleared, 0.0) << "flakes left after a minute";
    // It first sees the instrument a reaction time late and waits for it to
    // be still before its first stroke.
    EXPECT_GE(p.firstTouch, ScreenMemory::kDelay + bot::ScreenEarPlayer::kSettle - 1e-6);
    EXPECT_LT(p.firstTouch, ScreenMemory::kDelay + bot::ScreenEarPlayer::kSettle + 0.05);
}

TEST_F(ScreenHands, SteerByTheCanalMapAroundAPimple) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        const Played p = Play(seed, ToyCanal(pimpleOnTheWay, true), 30.0);
        EXPECT_GT(p.cleared, 0.0) << seed;
        EXPECT_LT(p.cleared, 8.0) << seed << ": the map shows the depth, so no pushes in the dark";
        EXPECT_EQ(p.hurts, 0) << seed;
    }
    // In the picture alone the same flake takes the pushes in and out.
    const Played blind = Play(1, ToyCanal(pimpleOnTheWay, false), 60.0);
    EXPECT_GT(blind.cleared, 8.0);
}

TEST_F(ScreenHands, TheirNoiseRepeatsPerSeed) {
    const Played a = Play(7, ToyCanal(twoFlakes, false), 8.0);
    const Played b = Play(7, ToyCanal(twoFlakes, false), 8.0);
    const Played c = Play(8, ToyCanal(twoFlakes, false), 8.0);
    EXPECT_EQ(a.path, b.path);
    EXPECT_NE(a.path, c.path);
}

TEST(MapRoute, KeepsTheTipsMarkerClearOfPimples) {
    const float period = 600.0f;
    const float entry = 0.0f;
    struct Case {
        const char* name;
        glm::vec2 from, to;
        std::vector<glm::vec2> pimples;
        std::size_t points;
        float lastX;  // unwrapped
    };
    const Case cases[] = {
        {"nothing in the way: straight", {100, 50}, {300, 200}, {}, 1, 300},
        {"across the seam the short way", {20, 100}, {580, 100}, {}, 1, -20},
        {"a pimple between: across a row, then along", {100, 50}, {300, 300}, {{200, 175}}, 2, 300},
        {"the tip's and the target's rows blocked: by the entry's", {100, 50}, {300, 300}, {{200, 175}, {200, 50}, {200, 300}}, 3, 300},
        {"a pimple beside the way: straight", {100, 50}, {100, 300}, {{250, 150}}, 1, 100},
    };
    for (const Case& c : cases) {
        bot::MapRoute route;
        route.Keep({40, 40});
        for (glm::vec2 p : c.pimples) route.AddPimple(p);
        const bot::MapPath path = route.Plan(c.from, c.to, period, entry);
        EXPECT_TRUE(path.clear) << c.name;
        ASSERT_EQ(path.count, c.points) << c.name;
        EXPECT_FLOAT_EQ(path.points[path.count - 1].x, c.lastX) << c.name;
        glm::vec2 at = c.from;
        for (std::size_t i = 0; i < path.count; ++i) {
            EXPECT_GE(route.Clearance(at, path.points[i], period), 1.0f) << c.name;
            at = path.points[i];
        }
    }
}

class ScreenBotRun : public BotRun {};

TEST_F(ScreenBotRun, ClearsLevelOneWithinTwentySecondsAndPlaysTheSameEachRun) {
    ASSERT_EQ(Play("screen", 1, 1), 0);
    const auto first = Events();
    ASSERT_EQ(Count("LevelCompleteEvent"), 1);
    const auto end = Events("LevelCompleteEvent")[0];
    EXPECT_TRUE(end["fields"]["Success"]);
    // --start-level opens the Ear at once: game time is time in the Ear.
    EXPECT_LT(end["time"].get<double>(), 20.0);
    EXPECT_EQ(log::Count(log::Level::Error), 0);
    ASSERT_EQ(Play("screen", 1, 1), 0);
    EXPECT_EQ(Events(), first);
}

}  // namespace
}  // namespace ec::app::test
