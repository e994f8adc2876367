// The tween core on plain values: timing, delays, loops, kills, callbacks that
// change the set of tweens while it is being advanced, delayed calls.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include <glm/gtc/quaternion.hpp>
#include "engine/main/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/RunState.h"
#include "engine/tween/Tweens.h"

namespace ec {
namespace {

// Fixture for tweens of a plain float. The tweens live in state shared by the whole run, not in
// the fixture, so each test resets it on both sides.
class TweenCore : public ::testing::Test {
protected:
    void SetUp() override {
        RunState::Reset();
        log::ResetCounts();
    }
    // Tweens still active hold closures over this fixture and over locals of the finished test;
    // they must be gone before anything advances them again.
    void TearDown() override { RunState::Reset(); }

    // A linear float tween of `x` to `end`.
    Tween Linear(float end, float duration) {
        return Tweens::To([this] { return x; }, [this](float v) { x = v; }, end, duration).SetEase(Ease::Linear);
    }
    // Moves both clocks by the same step. `frames` makes that many separate updates, which matters
    // for callbacks counted per update.
    static void Advance(float seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i) Tweens::Update(seconds, seconds);
    }

    // The value that tweens made by Linear read and write. Changing it before a tween starts
    // changes where that tween starts from.
    float x = 0.0f;
};

TEST_F(TweenCore, RunsToItsEndAndCompletesOnce) {
    int updates = 0, completes = 0, kills = 0;
    Tween t = Linear(10.0f, 1.0f)
                  .OnUpdate([&] { ++updates; })
                  .OnComplete([&] { ++completes; })
                  .OnKill([&] { ++kills; });
    Advance(0.25f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(), 0.25f);
    Advance(0.25f, 2);
    EXPECT_FLOAT_EQ(x, 7.5f);
    EXPECT_EQ(completes, 0);
    Advance(0.5f);  // overshoots the end: clamped
    EXPECT_FLOAT_EQ(x, 10.0f);
    // One call per update, the clamped last one included: 1 + 2 + 1 = 4.
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(completes, 1);
    // OnKill also runs when a tween ends by itself, after a normal completion, not just on Kill.
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(t.IsActive());
    Advance(1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenCore, DefaultEaseIsOutSine) {
    Tweens::To([this] { return x; }, [this](float v) { x = v; }, 1.0f, 1.0f);
    Advance(0.5f);
    EXPECT_NEAR(x, EaseValue(Ease::OutSine, 0.5f), 1e-6f);
}

TEST_F(TweenCore, DelayWaitsThenReadsTheStartValue) {
    int starts = 0;
    // The start value is read when play begins, not when the tween is made. Time left over from
    // the delay goes into play, and Elapsed counts play alone.
    Tween t = Linear(10.0f, 1.0f).SetDelay(0.5f).OnStart([&] { ++starts; });
    Advance(0.25f);
    EXPECT_EQ(starts, 0);
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(), 0.0f);
    x = 6.0f;           // changed during the delay: the tween starts from here
    Advance(0.5f);      // 0.25 of delay left, 0.25 of play
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
    EXPECT_FLOAT_EQ(x, 6.0f + 4.0f * 0.25f);
    Advance(1.0f);
    EXPECT_FLOAT_EQ(x, 10.0f);
}

TEST_F(TweenCore, ZeroDurationCompletesOnFirstUpdate) {
    bool done = false;
    Linear(3.0f, 0.0f).OnComplete([&] { done = true; });
    // Even a step of 0 s has to finish it. Elapsed time over duration would be 0 / 0 here, so this
    // length needs its own path.
    Advance(0.0f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(x, 3.0f);
}

// One loop setting with the value expected after each half loop. `stepCompletes` counts finished
// loops, the last one included.
struct LoopCase {
    LoopType type;
    int loops;
    std::vector<float> samples;  // x after each 0.5 s step (tween 0 -> 10 over 1 s)
    int stepCompletes;
};

TEST_F(TweenCore, LoopTypes) {
    // A step that lands on a loop's end already shows the next loop: Restart reads 0 at 1 s, not
    // 10. Only the last loop holds its end. Incremental adds 10 per loop, so its second loop runs
    // from 10 to 20 and reads 15 halfway.
    const LoopCase cases[] = {
        {LoopType::Restart, 2, {5, 0, 5, 10}, 2},
        {LoopType::Yoyo, 2, {5, 10, 5, 0}, 2},   // an even count of yoyo loops ends at the start
        {LoopType::Yoyo, 3, {5, 10, 5, 0, 5, 10}, 3},
        {LoopType::Incremental, 3, {5, 10, 15, 20, 25, 30}, 3},
    };
    for (const LoopCase& c : cases) {
        // Drops what the previous case left behind; `x` must go back to 0 as well, since the tween
        // reads its start from it.
        RunState::Reset();
        x = 0.0f;
        int steps = 0, completes = 0;
        Tween t = Linear(10.0f, 1.0f).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
            ++completes;
        });
        for (std::size_t i = 0; i < c.samples.size(); ++i) {
            Advance(0.5f);
            EXPECT_NEAR(x, c.samples[i], 1e-5f) << NameOf(c.type) << " x" << c.loops << " step " << i;
        }
        EXPECT_EQ(steps, c.stepCompletes) << NameOf(c.type);
        EXPECT_EQ(completes, 1) << NameOf(c.type);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenCore, EndlessYoyoNeverCompletes) {
    bool completed = false;
    int steps = 0;
    Tween t = Linear(10.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        completed = true;
    });
    Advance(0.25f, 41);  // 10.25 s: loop 10 (forward), a quarter in
    EXPECT_NEAR(x, 2.5f, 1e-4f);
    EXPECT_EQ(t.CompletedLoops(), 10);
    EXPECT_EQ(steps, 10);
    // Endless loops have no total length: Duration reports -1, and the percentage is that of the
    // current loop.
    EXPECT_FLOAT_EQ(t.Duration(), -1.0f);
    EXPECT_NEAR(t.ElapsedPercentage(), 0.25f, 1e-4f);
    t.Complete();  // endless loops cannot complete
    EXPECT_TRUE(t.IsActive());
    // Asking for completion changes nothing here: the tween ends where it is and OnComplete stays
    // silent.
    t.Kill(true);  // ... only be killed
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(completed);
}

TEST_F(TweenCore, ElapsedPercentageWithAndWithoutLoops) {
    Tween t = Linear(10.0f, 1.0f).SetLoops(4).SetDelay(1.0f);
    // 1.5 s less the 1 s delay leaves 0.5 s of play: 0.5 of the first loop and 0.5 / 4 = 0.125 of
    // all four. One second later it is 0.5 of the second loop and 1.5 / 4 = 0.375.
    Advance(1.5f);  // delay not counted
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(false), 0.5f);
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(true), 0.125f);
    Advance(1.0f);
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(false), 0.5f);
    EXPECT_FLOAT_EQ(t.ElapsedPercentage(true), 0.375f);
    EXPECT_FLOAT_EQ(t.Elapsed(true), 1.5f);
    EXPECT_FLOAT_EQ(t.Duration(true), 4.0f);
}

TEST_F(TweenCore, AnUpdateCallbackSeesTheFractionByTime) {
    // The camera's pattern: announce once 60 % of the flight's time has passed.
    Tween t;
    float announcedAt = -1.0f, clock = 0.0f;
    // `t` is declared before and assigned here because the callback captures it by reference and
    // asks the handle for its progress.
    t = Tweens::To([this] { return x; }, [this](float v) { x = v; }, 5.0f, 1.5f)
            .SetEase(Ease::InOutBack)
            .SetDelay(0.5f)
            .OnUpdate([&] {
                if (announcedAt < 0.0f && t.ElapsedPercentage() >= 0.6f) announcedAt = clock;
            });
    for (int i = 0; i < 200; ++i) {
        // Moved before the update, so the callback reads the time at the end of its frame.
        clock += 1.0f / 64.0f;
        Advance(1.0f / 64.0f);
    }
    // 60 % of 1.5 s is 0.9 s, after the 0.5 s delay. The fraction follows time, not the eased
    // value, which with InOutBack leaves the range between its ends. The announcement can only
    // fall on a frame, hence a tolerance of one frame.
    EXPECT_NEAR(announcedAt, 0.5f + 0.9f, 1.0f / 64.0f);
}

TEST_F(TweenCore, KillStopsWhereItStands) {
    bool completed = false;
    int kills = 0;
    Tween t = Linear(10.0f, 1.0f).OnComplete([&] { completed = true; }).OnKill([&] { ++kills; });
    Advance(0.25f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    Advance(1.0f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(kills, 1);
    t.Kill();  // inert handle
    // Setters on a dead handle must do nothing and still return a handle to chain on; the new
    // OnComplete must not be kept or called.
    t.SetEase(Ease::OutBack).SetDelay(1.0f).OnComplete([&] { completed = true; });
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenCore, KillWithCompleteJumpsToTheEnd) {
    int completes = 0, starts = 0;
    float seen = -1.0f;
    Tween t = Linear(10.0f, 1.0f)
                  .SetDelay(2.0f)
                  .SetLoops(3, LoopType::Incremental)
                  .OnStart([&] { ++starts; })
                  .OnUpdate([&] { seen = x; })
                  .OnComplete([&] { ++completes; });
    x = 1.0f;
    Advance(0.5f);  // still in its delay
    // Completing during the delay has to start the tween first, so OnStart runs and the start
    // value is read now: 1, not 0. Each loop then adds 10 - 1 = 9, and three of them end at 1 + 27
    // = 28.
    t.Kill(true);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(x, 1.0f + 3 * 9.0f);
    EXPECT_FLOAT_EQ(seen, x);  // the update callback saw the final value
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenCore, KillAllAndKillByTarget) {
    int a = 0, b = 0;
    bool anyComplete = false;
    // Used for their addresses alone, as keys; their values do not matter.
    int targetA = 0, targetB = 0;
    for (int i = 0; i < 3; ++i)
        Tweens::Value(0.0f, 1.0f, 1.0f, [&](float) { ++a; }).SetTarget(&targetA).OnComplete([&] { anyComplete = true; });
    Tween kept = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float) { ++b; }).SetTarget(&targetB);
    EXPECT_TRUE(Tweens::IsTweening(&targetA));
    EXPECT_EQ(Tweens::Kill(&targetA), 3);
    EXPECT_FALSE(Tweens::IsTweening(&targetA));
    EXPECT_TRUE(kept.IsActive());
    Advance(0.25f);
    // Killed before the first update, so the setters of these three never ran, not even with a
    // start value.
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);

    bool called = false;
    Tweens::DelayedCall(0.5f, [&] { called = true; });
    EXPECT_EQ(Tweens::KillAll(), 2);  // the tween and the delayed call
    Advance(1.0f, 2);
    EXPECT_FALSE(called);
    EXPECT_FALSE(anyComplete);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenCore, DelayedCallRunsOnUnscaledTimeWhileTheGameIsPaused) {
    int unscaledCalls = 0, gameCalls = 0;
    Tweens::DelayedCall(0.5f, [&] { ++unscaledCalls; });
    Tweens::DelayedCall(0.5f, [&] { ++gameCalls; }, /*unscaledTime=*/false);
    Tween gameTween = Linear(10.0f, 1.0f);
    float y = 0.0f;
    Tweens::To([&] { return y; }, [&](float v) { y = v; }, 10.0f, 1.0f).SetEase(Ease::Linear).SetUnscaledTime();
    // The calls are due after 0.5 * 60 = 30 frames. Index 28 is the 29th frame, at about 0.483 s,
    // where nothing may have fired yet; the 31st frame leaves one to spare.
    for (int i = 0; i < 31; ++i) {
        Tweens::Update(0.0f, 1.0f / 60.0f);  // time scale 0
        if (i == 28) {
            EXPECT_EQ(unscaledCalls, 0) << "fired early";
        }
    }
    EXPECT_EQ(unscaledCalls, 1);
    EXPECT_EQ(gameCalls, 0);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_NEAR(y, 10.0f * 31.0f / 60.0f, 1e-4f);
    EXPECT_TRUE(gameTween.IsActive());
    // Now the game clock alone moves, and the call that waited on it fires at once.
    Tweens::Update(0.5f, 0.0f);
    EXPECT_EQ(gameCalls, 1);
}

TEST_F(TweenCore, CallbacksMayCreateAndKillTweensDuringUpdate) {
    std::vector<std::string> log;
    float y = 0.0f, z = 0.0f;
    // Declared ahead of the closures that capture them by reference. `later` is still empty when
    // `self` is set up, but assigned before the first update runs.
    Tween self, later;
    self = Linear(1.0f, 1.0f).OnUpdate([&] {
        log.push_back("self");
        later.Kill();  // a tween later in this update's list: not advanced
        self.Kill();   // itself: no completion
    }).OnComplete([&] { log.push_back("self complete"); });
    later = Tweens::Value(0.0f, 1.0f, 10.0f, [&](float) { log.push_back("later"); });
    Tween chain = Tweens::Value(0.0f, 1.0f, 0.25f, [&](float v) { y = v; }).OnComplete([&] {
        log.push_back("chain complete");
        // Made during the update: first advanced next frame.
        Tweens::Value(0.0f, 2.0f, 0.25f, [&](float v) { z = v; }).SetEase(Ease::Linear).OnComplete([&] {
            log.push_back("second complete");
        });
        for (int i = 0; i < 600; ++i) Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {});  // grows the pool mid-update
    });
    Advance(0.25f);
    // "later" is missing because it was killed before its turn, and "self complete" because a
    // tween that kills itself does not complete.
    EXPECT_EQ(log, (std::vector<std::string>{"self", "chain complete"}));
    EXPECT_FLOAT_EQ(z, 0.0f);
    EXPECT_FALSE(later.IsActive());
    EXPECT_FALSE(chain.IsActive());
    Advance(0.25f);
    EXPECT_FLOAT_EQ(z, 2.0f);
    EXPECT_EQ(log.back(), "second complete");
    // The 600 fillers remain: made in the first update and first advanced in the second, they are
    // a quarter through their 1 s. The four named tweens have all ended.
    EXPECT_EQ(Tweens::ActiveCount(), 600);
}

TEST_F(TweenCore, KillAllFromACallbackStopsTheRestOfTheFrame) {
    int before = 0, after = 0;
    bool completeOfOthers = false;
    // Tweens advance in the order they were made: this one has its turn before the kill, the last
    // one below would have come after it.
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float) { ++before; });
    Tweens::Value(0.0f, 1.0f, 0.0f, [](float) {}).OnComplete([&] {
        Tweens::KillAll();
        Tweens::DelayedCall(0.0f, [&] { ++after; });  // survives: made after the kill
    });
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float) { ++after; }).OnComplete([&] { completeOfOthers = true; });
    Advance(0.1f);
    EXPECT_EQ(before, 1);
    // Neither the killed tween nor the new delayed call ran this frame, though the call has no
    // wait: what is made during an update first runs in the next.
    EXPECT_EQ(after, 0);
    Advance(0.1f);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(completeOfOthers);
}

TEST_F(TweenCore, ACompletingCallbackKeepsItsClosureWhileNewTweensReuseSlots) {
    // Warm the pool so that a free slot is at hand.
    for (int i = 0; i < 8; ++i) Tweens::Value(0.0f, 1.0f, 0.0f, [](float) {});
    Advance(0.1f);
    std::string seen;
    const std::string label(100, 'w');  // a boxed closure
    Tween t;
    // `label` is captured by value, so it lives inside the closure that is running. Killing the
    // tween, making others that may take its slot and replacing the callback must not free that
    // closure before it returns, or the read of `label` would touch freed memory.
    t = Tweens::Value(0.0f, 1.0f, 0.0f, [](float) {}).OnComplete([&, label] {
        t.Kill();
        for (int i = 0; i < 4; ++i) Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {}).OnComplete([] {});
        t.OnComplete([] {});  // replaces the running callback
        seen = label;         // the closure is still intact
    });
    Advance(0.1f);
    EXPECT_EQ(seen, label);
}

TEST_F(TweenCore, StaleHandlesNeverReachANewTween) {
    // Ends on the next update and frees its slot, while the handle is kept.
    Tween old = Linear(1.0f, 0.0f);
    Advance(0.1f);
    EXPECT_FALSE(old.IsActive());
    Tween fresh = Linear(5.0f, 1.0f);  // reuses the slot
    old.Kill();
    old.Complete();
    old.Pause();
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    // Both handles may point at the same slot, so a handle must carry more than a slot number to
    // tell its tween from a later one.
    EXPECT_NE(old, fresh);
    EXPECT_FALSE(Tween().IsActive());

    // A handle from an earlier run is inert in a new one.
    RunState::Reset();
    Tween next = Linear(5.0f, 1.0f);
    EXPECT_FALSE(fresh.IsActive());
    EXPECT_TRUE(next.IsActive());
}

TEST_F(TweenCore, PauseHoldsTime) {
    Tween t = Linear(10.0f, 1.0f);
    Advance(0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Advance(0.5f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    t.Play();
    Advance(0.25f);
    EXPECT_FLOAT_EQ(x, 5.0f);
}

TEST_F(TweenCore, ValueKinds) {
    int count = 0;
    std::vector<int> counts;
    Tweens::To([&] { return count; }, [&](int v) { count = v; counts.push_back(v); }, 100, 0.8f);
    glm::vec4 colour{1, 1, 1, 0};
    Tweens::To([&] { return colour; }, [&](const glm::vec4& c) { colour = c; }, glm::vec4(0, 0.5f, 1, 1), 0.8f)
        .SetEase(Ease::Linear);
    glm::quat q(1, 0, 0, 0);
    const glm::quat target = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    Tweens::To([&] { return q; }, [&](const glm::quat& v) { q = v; }, target, 0.8f).SetEase(Ease::Linear);
    float relative = 2.0f;
    // With SetRelative the end value is a distance from the start: 2 + 3 = 5.
    Tweens::To([&] { return relative; }, [&](float v) { relative = v; }, 3.0f, 0.8f).SetRelative();

    Advance(0.4f);
    EXPECT_NEAR(colour.g, 0.75f, 1e-6f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-6f);
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 45.0f, 1e-3f);
    Advance(0.4f);
    EXPECT_EQ(count, 100);
    // An int tween hands its setter rounded values. With the default ease the first one is 100 *
    // 0.7071 = 70.71, rounded to 71 where truncation would give 70.
    EXPECT_EQ(counts.front(), static_cast<int>(std::lround(100 * EaseValue(Ease::OutSine, 0.5f))));
    EXPECT_EQ(colour, glm::vec4(0, 0.5f, 1, 1));
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(relative, 5.0f);
}

TEST_F(TweenCore, AFailingCallbackIsLoggedAndTheRestRuns) {
    float y = 0.0f;
    // One failure in a callback and one in a setter: both exceptions must be caught inside the
    // update, since one that got out would skip the tweens behind it.
    Tweens::Value(0.0f, 1.0f, 0.0f, [](float) {}).OnComplete([] { throw std::runtime_error("boom"); });
    Tweens::Value(0.0f, 1.0f, 0.0f, [](float) { throw std::runtime_error("bad setter"); });
    Tweens::Value(0.0f, 1.0f, 0.0f, [&](float v) { y = v; });
    Advance(0.1f);
    EXPECT_EQ(log::Count(log::Level::Error), 2);
    EXPECT_FLOAT_EQ(y, 1.0f);
    // The tween with the failing setter has ended too; left active, it would throw again each
    // frame.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenCore, UpdateFromInsideACallbackIsRefused) {
    int updates = 0;
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float) {
        ++updates;
        // Were this carried out, the nested update would reach this same setter again and recurse.
        // It is refused with one logged error and the outer update goes on.
        Tweens::Update(1.0f, 1.0f);
    });
    Advance(0.25f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(log::Count(log::Level::Error), 1);
}

// Through the engine's frames of 1/60 s: whatever the float rounding of N/60,
// a tween, a delayed call or a delay plus a tween of that length ends on frame
// N, and a routine waiting N/60 s resumes on frame N.
Routine WaitThenMark(float seconds, long long& at) {
    // `at` is a reference held across the wait, so its target must stay put; the test sizes its
    // vectors up front and does not resize them afterwards.
    co_await WaitSeconds{seconds};
    at = Time::FrameCount();
}

TEST(TweenFrames, ALengthOfNSixtiethsEndsOnFrameN) {
    Engine engine(EngineConfig{{"Test Scene A"}});
    constexpr int kMax = 400;
    std::vector<float> values(kMax + 1, 0.0f);
    // Indexed directly by n, with index 0 spare. The -1 stands for "has not ended" and cannot be
    // mistaken for a frame number.
    std::vector<long long> tween(kMax + 1, -1), call(kMax + 1, -1), delayed(kMax + 1, -1), routine(kMax + 1, -1);
    for (int n = 1; n <= kMax; ++n) {
        // Rounded to float, this may lie just above or below n steps of the engine's 1/60, so a
        // bare comparison of sums could end a frame early or late.
        const float seconds = static_cast<float>(n) / 60.0f;
        Tweens::To([&values, n] { return values[n]; }, [&values, n](float v) { values[n] = v; }, 1.0f, seconds)
            .OnComplete([&tween, n] { tween[n] = Time::FrameCount(); });
        Tweens::DelayedCall(seconds, [&call, n] { call[n] = Time::FrameCount(); });
        // Only the timing matters here: the setter drops its value, and the getter reads the
        // unused entry 0.
        Tweens::To([&values] { return values[0]; }, [](float) {}, 1.0f, seconds)
            .SetDelay(0.5f)
            .OnComplete([&delayed, n] { delayed[n] = Time::FrameCount(); });
        Routines().Start(WaitThenMark(seconds, routine[n]), nullptr, {}, false);
    }
    // The longest case, 0.5 s of delay plus 400 frames, ends on frame 430, inside the 440 frames
    // run.
    for (int frame = 0; frame < kMax + 40; ++frame) engine.Frame(1.0 / 60.0);
    for (int n = 1; n <= kMax; ++n) {
        EXPECT_EQ(tween[n], n) << "tween of " << n << "/60 s";
        EXPECT_EQ(call[n], n) << "delayed call of " << n << "/60 s";
        EXPECT_EQ(delayed[n], 30 + n) << "0.5 s delay and " << n << "/60 s";
        EXPECT_EQ(routine[n], n) << "routine waiting " << n << "/60 s";
    }
}

}  // namespace
}  // namespace ec
