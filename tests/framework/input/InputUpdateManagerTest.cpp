// InputUpdateManager: silent until its scene's opening fade out completes,
// then one OnTouch per frame with the axes delta of that same frame; never
// forwarding when the automatic fade out is off; unhooked when destroyed.
#include <gtest/gtest.h>
#include <vector>
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/FenworkCore.h"
#include "framework/flow/FadeGameManager.h"
#include "framework/input/InputManager.h"
#include "framework/input/InputUpdateManager.h"
#include "tests/support/EngineFixture.h"

namespace ec::fw {
namespace {

struct Forwarded {
    glm::vec2 movement;
    bool touching;
    bool operator==(const Forwarded&) const = default;
};

class InputUpdateManagerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        FenworkCore::CreateManagersBehavioursHolder();
        InputManager::Initialize();
        Input::SetScreenSize({1000, 1000});
        InputUpdateManager::OnTouch().Add(
            Callable<void(glm::vec2, bool)>::Lambda(this, [this](glm::vec2 m, bool t) { calls.push_back({m, t}); }));
    }
    // A scene with a canvas (for the fade image) and the forwarding component.
    void LoadSceneWithFade(bool autoFadeOut) {
        WriteAsset("Game Fade System/Settings", {{"autoFadeOut", autoFadeOut}, {"fadeDuration", 0.5}});
        WriteAsset("scenes/Test Scene A",
                   {{"objects",
                     {{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}},
                      {{"name", "Input"}, {"components", {{{"type", "InputUpdateManager"}}}}}}}});
        FadeGameManager::Initialize();
        ASSERT_TRUE(SceneManager::LoadNow(0));
    }
    std::vector<Forwarded> calls;
};

TEST_F(InputUpdateManagerTest, SilentUntilTheFadeOutThenForwardsTheSameFramesDelta) {
    GameObject& o = GameObject::Create("Input");
    auto& forwarder = o.AddComponent<InputUpdateManager>();
    Input::FingerDown(0, {500, 500});
    Frames(1);
    FadeGameManager::OnFadeComplete()(FadeType::FadeIn);  // not the one it waits for
    Input::FingerMove(0, {510, 500});
    Frames(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(forwarder.CanUpdate());

    FadeGameManager::OnFadeComplete()(FadeType::FadeOut);
    Input::FingerMove(0, {530, 500});
    Frames(1);  // forwards this frame's delta, computed earlier in the frame
    Frames(1);  // resting
    Input::FingerUp(0, {530, 500});
    Frames(1);  // lifting: still a touch this frame
    Frames(1);  // nothing on the screen
    EXPECT_EQ(calls, (std::vector<Forwarded>{{{200, 0}, true}, {{0, 0}, true}, {{0, 0}, true}, {{0, 0}, false}}));
    EXPECT_FALSE(forwarder.IsTouching());

    FadeGameManager::OnFadeComplete()(FadeType::FadeIn);  // stays on for its life
    Frames(1);
    EXPECT_EQ(calls.size(), 5u);
}

TEST_F(InputUpdateManagerTest, ForwardsOnceTheScenesOpeningFadeHasRun) {
    LoadSceneWithFade(true);
    Input::FingerDown(0, {500, 500});
    Frames(29);  // 0.483 s of the 0.5 s fade
    EXPECT_TRUE(calls.empty());
    Frames(3);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), (Forwarded{{0, 0}, true}));
}

TEST_F(InputUpdateManagerTest, NeverForwardsWithoutTheAutomaticFadeOut) {
    LoadSceneWithFade(false);
    Input::FingerDown(0, {500, 500});
    Frames(120);
    EXPECT_TRUE(calls.empty());
}

TEST_F(InputUpdateManagerTest, RemovesItsFadeHandlerWhenDestroyed) {
    const std::size_t before = FadeGameManager::OnFadeComplete().Count();
    GameObject& o = GameObject::Create("Input");
    o.AddComponent<InputUpdateManager>();
    EXPECT_EQ(FadeGameManager::OnFadeComplete().Count(), before + 1);
    GameObject::Destroy(o);
    Frames(1);
    EXPECT_EQ(FadeGameManager::OnFadeComplete().Count(), before);
}

}  // namespace
}  // namespace ec::fw
