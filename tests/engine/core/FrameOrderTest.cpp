// Pins the order of a frame and the routine waits that several game behaviours
// rely on.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace ec {
namespace {

std::vector<std::string> g_events;

class Recorder : public Component {
    EC_COMPONENT(Recorder)
public:
    void FixedUpdate() override { g_events.push_back("fixed"); }
    void Update() override {
        g_events.push_back(Input::TouchCount() > 0 ? "update+touch" : "update");
    }
};

Routine EveryPhysicsStep(int n) {
    for (int i = 0; i < n; ++i) {
        co_await NextPhysicsStep{};
        g_events.push_back("after-step");
    }
}

Routine EveryFrame(int n) {
    for (int i = 0; i < n; ++i) {
        co_await NextFrame{};
        g_events.push_back("routine-frame");
    }
}

class FrameOrder : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_events.clear();
    }
};

TEST_F(FrameOrder, InputThenPhysicsThenUpdatesThenRoutines) {
    GameObject& o = GameObject::Create("o");
    auto& r = o.AddComponent<Recorder>();
    r.StartRoutine(EveryPhysicsStep(1));
    r.StartRoutine(EveryFrame(1));
    Input::FingerDown(0, {10, 10});
    engine->Frame(0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"fixed", "after-step", "update+touch", "routine-frame"}));
}

TEST_F(FrameOrder, HeadlessFramesGiveFivePhysicsStepsEverySixFrames) {
    Frames(60);
    EXPECT_EQ(Time::PhysicsStepCount(), 50);
    EXPECT_NEAR(Time::GameTime(), 1.0, 1e-12);
}

TEST_F(FrameOrder, PhysicsStepsAreCappedPerFrame) {
    engine->Frame(1.0f);  // a long hitch
    EXPECT_EQ(Time::PhysicsStepCount(), Time::kMaxPhysicsStepsPerFrame);
}

TEST_F(FrameOrder, TimeScaleSlowsGameTimeNotUnscaledTime) {
    Time::SetTimeScale(0.0f);
    Frames(6);
    EXPECT_EQ(Time::GameTime(), 0.0);
    EXPECT_NEAR(Time::UnscaledTime(), 0.1, 1e-6);
    EXPECT_EQ(Time::PhysicsStepCount(), 0);
}

Routine Waits(std::vector<long long>& frames) {
    co_await WaitSeconds{0.5f};
    frames.push_back(Time::FrameCount());
    co_await WaitSeconds{0.5f, true};
    frames.push_back(Time::FrameCount());
    int ticks = 0;
    co_await WaitUntil{[&] { return ++ticks == 3; }};
    frames.push_back(Time::FrameCount());
}

TEST_F(FrameOrder, RoutineWaitsResumeAtTheRightFrame) {
    GameObject& o = GameObject::Create("o");
    auto& r = o.AddComponent<Recorder>();
    std::vector<long long> frames;
    r.StartRoutine(Waits(frames));
    Frames(100);
    // 0.5 s = 30 frames; the unscaled wait starts at frame 30; the condition is
    // checked at once (1) and then at frames 61 (2) and 62 (3).
    EXPECT_EQ(frames, (std::vector<long long>{30, 60, 62}));
}

Routine Child(int& steps) {
    co_await NextFrame{};
    ++steps;
    co_await NextFrame{};
    ++steps;
}

Routine Parent(int& steps, bool& done) {
    co_await Child(steps);
    done = true;
}

TEST_F(FrameOrder, NestedRoutineContinuesParentWhenItEnds) {
    GameObject& o = GameObject::Create("o");
    auto& r = o.AddComponent<Recorder>();
    int steps = 0;
    bool done = false;
    r.StartRoutine(Parent(steps, done));
    Frames(1);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(done);
}

TEST_F(FrameOrder, RoutinesDieWithTheirOwner) {
    GameObject& o = GameObject::Create("o");
    auto& r = o.AddComponent<Recorder>();
    r.StartRoutine(EveryFrame(100));
    Frames(2);
    const auto before = g_events.size();
    o.SetActive(false);
    Frames(2);
    EXPECT_EQ(g_events.size(), before);
    o.SetActive(true);
    r.StartRoutine(EveryFrame(100));
    GameObject::Destroy(o);
    Frames(3);
    EXPECT_EQ(Routines().Count(), 0u);
}

}  // namespace
}  // namespace ec
