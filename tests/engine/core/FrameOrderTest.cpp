// Pins the order of a frame and the routine waits that several game behaviours
// rely on.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace ec {
namespace {

// Pins frame order by letting everything of interest append its name to this one list. Component
// hooks, routines, tweens, events and the input and render callbacks all push into it, and a test
// then compares the whole list with the expected sequence, so a missing, doubled or swapped phase
// shows at once. The other tests watch the clock, the step count or the frame numbers at which a
// routine resumes. The fixture empties the list before each test.
std::vector<std::string> g_events;

class Recorder : public Component {
    EC_COMPONENT(Recorder)
public:
    void FixedUpdate() override { g_events.push_back("fixed"); }
    void Update() override {
        // The name depends on whether a touch is already visible, which proves that input was
        // applied before the updates ran.
        g_events.push_back(Input::TouchCount() > 0 ? "update+touch" : "update");
    }
};

// The count is taken by value and so lives in the coroutine itself, which keeps running after the
// caller has returned. Each round waits first, so nothing is recorded before a step has been made.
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

// Every hook of its own, into the one sequence.
class PhaseProbe : public Component {
    EC_COMPONENT(PhaseProbe)
public:
    void Start() override { g_events.push_back("start"); }
    void FixedUpdate() override { g_events.push_back("fixed"); }
    void OnTriggerEnter(Collider&) override { g_events.push_back("trigger-enter"); }
    void OnTriggerStay(Collider&) override { g_events.push_back("trigger-stay"); }
    void Update() override { g_events.push_back("update"); }
    void OnDestroy() override { g_events.push_back("destroy " + GetGameObject().Name()); }
};

// Has no per-frame hooks, so the object carrying it adds a single entry to the sequence, at its
// destruction.
class DestroyProbe : public Component {
    EC_COMPONENT(DestroyProbe)
public:
    void OnDestroy() override { g_events.push_back("destroy " + GetGameObject().Name()); }
};

class FrameOrder : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The list is global and outlives each test; entries left in it would stand in front of
        // the next test's sequence.
        g_events.clear();
    }
};

TEST_F(FrameOrder, InputThenPhysicsThenUpdatesThenRoutines) {
    GameObject& o = GameObject::Create("o");
    auto& r = o.AddComponent<Recorder>();
    r.StartRoutine(EveryPhysicsStep(1));
    r.StartRoutine(EveryFrame(1));
    Input::FingerDown(0, {10, 10});
    // 0.02 s is exactly one physics step, so each phase appears once. The physics routine resumes
    // inside the step, ahead of Update, and the frame routine after it.
    engine->Frame(0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"fixed", "after-step", "update+touch", "routine-frame"}));
}

// One frame with every phase in it: two physics steps, a click, a tween and a
// delayed call, a render, an object destroyed and a scene load requested.
TEST_F(FrameOrder, EveryPhaseOfAFrameInOneSequence) {
    WriteAsset("scenes/Test Scene A", {{"objects", nlohmann::json::array({{{"name", "A"}}})}});
    WriteAsset("scenes/Test Scene B", {{"objects", nlohmann::json::array({{{"name", "B"}}})}});
    ASSERT_TRUE(SceneManager::LoadNow(0));

    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& b = GameObject::Create("Button", &canvas.GetTransform());
    auto& rt = b.AddComponent<RectTransform>();
    // Anchors and pivot at the corner with a size of 100 make the button cover (0, 0) to (100,
    // 100), so the press at (50, 50) falls inside it.
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({100, 100});
    b.AddComponent<Image>();
    Button& button = b.AddComponent<Button>();
    button.OnClick().Add(Callable<void()>::Lambda(&button, [&] {
        g_events.push_back("click");
        SceneManager::LoadScene(1);  // runs at the very end of the frame
    }));
    Input::FingerDown(0, {50, 50});
    // The press gets a frame of its own, so that the release alone completes the click in the
    // measured frame.
    Frames(1);

    // A body with a trigger over a solid sphere: enter on the first step, stay on the second.
    GameObject& tool = GameObject::Create("Tool");
    tool.AddComponent<Rigidbody>();
    auto& tip = tool.AddComponent<SphereCollider>();
    // Tool and Wall both stay at the origin, so the two spheres overlap from the first step and
    // the trigger needs no movement.
    tip.SetRadius(0.5f);
    tip.SetIsTrigger(true);
    auto& probe = tool.AddComponent<PhaseProbe>();
    GameObject& wall = GameObject::Create("Wall");
    wall.AddComponent<SphereCollider>().SetRadius(0.5f);
    probe.StartRoutine(EveryPhysicsStep(2));
    probe.StartRoutine(EveryFrame(1));
    // Runs for ten seconds, so it cannot finish in the measured frame and reports exactly one
    // update there.
    Tweens::Value(0.0f, 1.0f, 10.0f, [](float) {}).OnUpdate([] { g_events.push_back("tween"); });
    // Shorter than the measured frame of 0.04 s, so it fires within it.
    Tweens::DelayedCall(0.01f, [] { g_events.push_back("delayed"); });
    GameObject& doomed = GameObject::Create("Doomed");
    doomed.AddComponent<DestroyProbe>();
    GameObject::DontDestroyOnLoad(doomed);  // only the frame's own flush destroys it
    engine->SetInputSource([&] {
        g_events.push_back("input");
        // Asked for at the very start of the frame, yet "destroy Doomed" is expected after the
        // render: Destroy only marks the object, and the flush at the end carries it out.
        GameObject::Destroy(doomed);
    });
    engine->SetRenderer([] { g_events.push_back("render"); });
    SceneManager::SceneUnloaded().Add(Callable<void(const SceneInfo&)>::Lambda(&wall, [](const SceneInfo&) { g_events.push_back("unloaded"); }));
    SceneManager::SceneLoaded().Add(Callable<void(const SceneInfo&)>::Lambda(&wall, [](const SceneInfo&) { g_events.push_back("loaded"); }));
    // Drops whatever the preparation recorded, so the list holds the measured frame alone.
    g_events.clear();

    Input::FingerUp(0, {50, 50});
    // Two steps of 0.02 s. Even with the 1/60 s of the frame before still pending, 0.0567 s holds
    // two steps and not three.
    engine->Frame(0.04);
    EXPECT_EQ(g_events, (std::vector<std::string>{
                            "input",
                            "start",  // before the presses and clicks
                            "click",
                            "fixed", "trigger-enter", "after-step",  // step 1: hooks, contacts, its routines
                            "fixed", "trigger-stay", "after-step",   // step 2
                            "update",
                            "routine-frame",
                            "tween", "delayed",
                            "render",
                            "destroy Doomed",  // the frame's destroys, then the scene load
                            "destroy Tool", "unloaded", "loaded",
                        }));
}

TEST_F(FrameOrder, HeadlessFramesGiveFivePhysicsStepsEverySixFrames) {
    // One second of frames at 1/60 s holds 50 steps of 0.02 s. Six frames make 0.1 s, or five
    // steps, so one frame in six has none.
    Frames(60);
    EXPECT_EQ(Time::PhysicsStepCount(), 50);
    EXPECT_NEAR(Time::GameTime(), 1.0, 1e-12);
}

TEST_F(FrameOrder, PhysicsStepsAreCappedPerFrameAndTheBacklogIsDropped) {
    // One second would call for 50 steps, but a frame makes no more than the cap.
    engine->Frame(1.0f);  // a long hitch
    EXPECT_EQ(Time::PhysicsStepCount(), Time::kMaxPhysicsStepsPerFrame);
    // What the cap left is not caught up later: the frames after go at their own pace.
    Frames(6);
    EXPECT_EQ(Time::PhysicsStepCount(), Time::kMaxPhysicsStepsPerFrame + 5);
}

TEST_F(FrameOrder, TimeScaleSlowsGameTimeNotUnscaledTime) {
    Time::SetTimeScale(0.0f);
    // Six frames are 0.1 s of unscaled time. At scale 0 the game clock stands still, and as
    // physics follows that clock no step is made.
    Frames(6);
    EXPECT_EQ(Time::GameTime(), 0.0);
    EXPECT_NEAR(Time::UnscaledTime(), 0.1, 1e-6);
    EXPECT_EQ(Time::PhysicsStepCount(), 0);
}

// The list is held by reference across every wait, so the caller's vector must live until the
// routine has ended.
Routine Waits(std::vector<long long>& frames) {
    co_await WaitSeconds{0.5f};
    frames.push_back(Time::FrameCount());
    // The second value makes the wait run on unscaled time.
    co_await WaitSeconds{0.5f, true};
    frames.push_back(Time::FrameCount());
    int ticks = 0;
    // The condition has a side effect, so the count shows how often it was checked. The counter
    // lives in the coroutine and keeps its value between frames.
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
    // Starts the child and sleeps until it has ended. The steps are counted through the same
    // reference, so the test can see how far the child has come.
    co_await Child(steps);
    done = true;
}

TEST_F(FrameOrder, NestedRoutineContinuesParentWhenItEnds) {
    GameObject& o = GameObject::Create("o");
    auto& r = o.AddComponent<Recorder>();
    int steps = 0;
    bool done = false;
    r.StartRoutine(Parent(steps, done));
    // Starting the parent and entering the child cost no frame of their own: after one frame the
    // child is already past its first wait.
    Frames(1);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_EQ(steps, 2);
    // The parent goes on in the very frame in which the child ends, not one later.
    EXPECT_TRUE(done);
}

TEST_F(FrameOrder, RoutinesDieWithTheirOwner) {
    GameObject& o = GameObject::Create("o");
    auto& r = o.AddComponent<Recorder>();
    r.StartRoutine(EveryFrame(100));
    Frames(2);
    // Taken while the routine is still running. Once the object is switched off, neither Update
    // nor the routine may add to it.
    const auto before = g_events.size();
    o.SetActive(false);
    Frames(2);
    EXPECT_EQ(g_events.size(), before);
    o.SetActive(true);
    // Showing the object does not bring the old routine back to the test's aid, so a new one is
    // started to have something for Destroy to end.
    r.StartRoutine(EveryFrame(100));
    GameObject::Destroy(o);
    Frames(3);
    // Asks the scheduler itself: an ended routine must be removed from it, not just stay silent.
    EXPECT_EQ(Routines().Count(), 0u);
}

}  // namespace
}  // namespace ec
