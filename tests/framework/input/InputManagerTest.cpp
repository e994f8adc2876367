// InputManager: axes deltas in ten-thousandths of the screen frame by frame
// (landing, resting, moving, lifting, switching to a remaining finger), the
// joystick clamp, and key subscriptions across a scene change.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/FenworkCore.h"
#include "framework/input/InputManager.h"
#include "tests/support/EngineFixture.h"

namespace ec::fw {
namespace {

class InputManagerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Launch();
    }
    // Kept apart from SetUp because the table test builds a new engine for every case and has to
    // launch again on it.
    void Launch() {
        FenworkCore::CreateManagersBehavioursHolder();
        InputManager::Initialize();
    }
};

// One step is one frame: the events are sent, the frame runs, the delta is compared. Fingers stay
// down from step to step until a step lifts them.
struct Step {
    std::function<void()> input;  // raw events before the frame
    glm::vec2 delta;              // GetAxesDelta() after it
};
struct DeltaCase {
    const char* name;
    std::vector<Step> steps;
};

TEST_F(InputManagerTest, AxesDeltaFrameByFrame) {
    auto none = [] {};
    // On the 1000 x 1000 screen set below, one pixel is worth 10: 10 pixels right read 100, 30
    // pixels down read -300. In the case of the remaining finger the delta is zero twice, in the
    // lifting frame and in the next, whose position 830 becomes the reference; 840 then gives 100.
    const std::vector<DeltaCase> cases = {
        {"a finger that lands and rests reads zero",
         {{[] { Input::FingerDown(0, {500, 500}); }, {0, 0}}, {none, {0, 0}}, {none, {0, 0}}}},
        {"1 % of the width to the right is 100, then zero while it rests",
         {{[] { Input::FingerDown(0, {500, 500}); }, {0, 0}},
          {[] { Input::FingerMove(0, {510, 500}); }, {100, 0}},
          {none, {0, 0}},
          {[] { Input::FingerMove(0, {510, 470}); }, {0, -300}}}},
        {"the frame it lifts and after read zero",
         {{[] { Input::FingerDown(0, {500, 500}); }, {0, 0}},
          {[] { Input::FingerMove(0, {520, 500}); }, {200, 0}},
          {[] { Input::FingerUp(0, {540, 500}); }, {0, 0}},
          {none, {0, 0}}}},
        {"a move in the landing frame counts in the next frame",
         {{[] { Input::FingerDown(0, {100, 100}); Input::FingerMove(0, {150, 100}); }, {0, 0}},
          {none, {500, 0}}}},
        {"the first finger lifts: the remaining one takes over with a zero delta",
         {{[] { Input::FingerDown(0, {100, 100}); Input::FingerDown(1, {800, 800}); }, {0, 0}},
          {[] { Input::FingerMove(0, {110, 100}); Input::FingerMove(1, {900, 900}); }, {100, 0}},
          {[] { Input::FingerUp(0, {110, 100}); Input::FingerMove(1, {820, 800}); }, {0, 0}},
          {[] { Input::FingerMove(1, {830, 800}); }, {0, 0}},
          {[] { Input::FingerMove(1, {840, 800}); }, {100, 0}}}},
        {"the same finger id landing elsewhere starts from zero",
         {{[] { Input::FingerDown(0, {100, 100}); }, {0, 0}},
          {[] { Input::FingerUp(0, {100, 100}); }, {0, 0}},
          {[] { Input::FingerDown(0, {900, 900}); }, {0, 0}},
          {[] { Input::FingerMove(0, {900, 910}); }, {0, 100}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case, so that a finger left down by the previous one is not
        // carried over.
        engine.reset();
        engine = std::make_unique<Engine>(EngineConfig{{"Test Scene A"}});
        Launch();
        Input::SetScreenSize({1000, 1000});
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i].input();
            Frames(1);
            EXPECT_EQ(InputManager::GetAxesDelta(), c.steps[i].delta) << "frame " << i + 1;
        }
    }
}

TEST_F(InputManagerTest, DeltaOnThePortraitScreenIsInTenThousandths) {
    Input::FingerDown(0, {540, 960});
    Frames(1);
    // The screen size is not set in this test, so the numbers rest on a default of 1080 x 1920:
    // 10.8 / 1080 is 1 %, 57.6 / 1920 is 3 %.
    Input::FingerMove(0, {540 + 10.8f, 960 + 19.2f * 3});  // 1 % of the width, 3 % of the height
    Frames(1);
    EXPECT_NEAR(InputManager::GetAxesDelta().x, 100.0f, 1e-2f);
    EXPECT_NEAR(InputManager::GetAxesDelta().y, 300.0f, 1e-2f);
    EXPECT_TRUE(InputManager::IsTouching());
    // The centred value is 0 in the middle and counts half the screen as 1: x = 550.8 is 0.51 of
    // the width, and 2 * 0.51 - 1 = 0.02. In the same way y = 1017.6 is 0.53 of the height and
    // gives 0.06.
    EXPECT_NEAR(InputManager::GetCenteredHorizontalAxisValue(), 0.02f, 1e-5f);
    EXPECT_NEAR(InputManager::GetCenteredVerticalAxisValue(), 0.06f, 1e-5f);
}

TEST_F(InputManagerTest, JoystickIsInScreenHeightsAndClampedAt02) {
    Input::FingerDown(0, {540, 960});
    Frames(1);
    EXPECT_EQ(InputManager::GetJoystickInput(), glm::vec2(0, 0));  // grabbed
    Input::FingerMove(0, {540 + 54, 960});  // 5 % of the width = 0.028125 screen heights
    Frames(1);
    // The sideways move is divided by the height as well, 54 / 1920, so equal distances in pixels
    // weigh the same on both axes.
    EXPECT_NEAR(InputManager::GetJoystickInput().x, 0.028125f, 1e-6f);
    Input::FingerMove(0, {540, 960 + 960});  // half a screen height up
    Frames(1);
    // Back at x = 540 the value is 0 and not negative: the stick is measured from where it was
    // grabbed, not from the previous frame.
    EXPECT_NEAR(InputManager::GetJoystickInput().x, 0.0f, 1e-6f);
    // 960 / 1920 would be 0.5 and is cut to the limit.
    EXPECT_NEAR(InputManager::GetJoystickInput().y, 0.2f, 1e-6f);
    Input::FingerUp(0, {540, 1920});
    Frames(1);
    EXPECT_EQ(InputManager::GetJoystickInput(), glm::vec2(0, 0));
    Input::FingerDown(0, {100, 100});  // a new finger is grabbed where it lands
    Frames(1);
    Input::FingerMove(0, {100, 100 + 192});
    Frames(1);
    // 192 / 1920 lies under the limit and comes through unchanged. Measured from the first
    // finger's grab point, y would have been negative.
    EXPECT_NEAR(InputManager::GetJoystickInput().y, 0.1f, 1e-6f);
}

TEST_F(InputManagerTest, KeySubscriptionsRunTogetherDownFirstAndSceneBoundOnesEndWithTheScene) {
    WriteAsset("scenes/Test Scene A", {{"objects", nlohmann::json::array()}});
    WriteAsset("scenes/Test Scene B", {{"objects", nlohmann::json::array()}});
    ASSERT_TRUE(SceneManager::LoadNow(0));
    std::vector<std::string> calls;
    // Left uninitialised because just the addresses are used, a different one for each callable.
    int tag[3];
    auto held = Callable<void()>::Lambda(&tag[0], [&calls] { calls.push_back("held"); });
    auto scene = Callable<void()>::Lambda(&tag[1], [&calls] { calls.push_back("down, scene"); });
    auto kept = Callable<void()>::Lambda(&tag[2], [&calls] { calls.push_back("down, kept"); });
    constexpr int kKey = 'k';
    // The hold is subscribed first on purpose, so that finding it last in the calls cannot come
    // from the order of subscription. The last argument binds a subscription to the current scene.
    InputManager::Subscribe(KeyEventType::KeyHold, kKey, held, true);
    InputManager::Subscribe(KeyEventType::KeyDown, kKey, scene, true);
    InputManager::Subscribe(KeyEventType::KeyDown, kKey, kept, false);
    InputManager::Subscribe(KeyEventType::KeyDown, kKey, Callable<void()>(), false);  // absent: ignored

    Input::KeyPressed(kKey);
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"down, scene", "down, kept", "held"}));
    calls.clear();
    Frames(1);  // held only
    EXPECT_EQ(calls, std::vector<std::string>{"held"});

    SceneManager::LoadScene(1);
    Frames(1);
    // The key is still down during the frame of the scene change; whatever that frame called is
    // dropped before the simulated presses.
    calls.clear();
    // Simulated presses call the subscribers at once, without a frame, so the result can be
    // checked right after.
    InputManager::SimulateKeyPress(KeyEventType::KeyDown, kKey);
    InputManager::SimulateKeyPress(KeyEventType::KeyHold, kKey);
    EXPECT_EQ(calls, std::vector<std::string>{"down, kept"});

    InputManager::Unsubscribe(KeyEventType::KeyDown, kKey, kept);
    // Returning to the first scene must not revive the subscription that ended with it, and the
    // kept one has just been removed, so nothing is left to call.
    SceneManager::LoadScene(0);
    Frames(1);
    calls.clear();
    InputManager::SimulateKeyPress(KeyEventType::KeyDown, kKey);
    EXPECT_TRUE(calls.empty());
}

TEST_F(InputManagerTest, AChangeMadeByAKeyCallbackTakesEffectNextFrame) {
    std::vector<int> calls;
    int tag[2];
    auto second = Callable<void()>::Lambda(&tag[1], [&calls] { calls.push_back(2); });
    // Holds a copy of the second callable, which is what Unsubscribe needs to find it.
    auto first = Callable<void()>::Lambda(&tag[0], [&calls, second] {
        calls.push_back(1);
        InputManager::Unsubscribe(KeyEventType::KeyHold, 'x', second);
    });
    InputManager::Subscribe(KeyEventType::KeyHold, 'x', first, true);
    InputManager::Subscribe(KeyEventType::KeyHold, 'x', second, true);
    Input::KeyPressed('x');
    Frames(2);
    // Frame one calls 1 and still 2, although 2 was removed in between; frame two calls 1 alone.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
}

TEST_F(InputManagerTest, SceneUnloadResetsTouchTracking) {
    WriteAsset("scenes/Test Scene A", {{"objects", nlohmann::json::array()}});
    WriteAsset("scenes/Test Scene B", {{"objects", nlohmann::json::array()}});
    ASSERT_TRUE(SceneManager::LoadNow(0));
    Input::SetScreenSize({1000, 1000});
    Input::FingerDown(0, {100, 100});
    Frames(1);
    // Without the reset this move of 100 pixels would leave a delta of 1000 behind.
    Input::FingerMove(0, {200, 100});
    SceneManager::LoadScene(1);
    Frames(1);  // the move is read, then the scene unload resets the axes
    EXPECT_EQ(InputManager::GetAxesDelta(), glm::vec2(0, 0));
    Input::FingerMove(0, {210, 100});
    Frames(1);  // the held finger is picked up again from where it is
    // A finger tracked on from 200 would read 100 here; zero shows that 210 is taken as a new
    // starting point, from which the next 10 pixels count.
    EXPECT_EQ(InputManager::GetAxesDelta(), glm::vec2(0, 0));
    Input::FingerMove(0, {220, 100});
    Frames(1);
    EXPECT_EQ(InputManager::GetAxesDelta(), glm::vec2(100, 0));
}

}  // namespace
}  // namespace ec::fw
