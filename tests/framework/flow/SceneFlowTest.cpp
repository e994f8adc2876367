// The location change Room -> Ear -> Room through the real scenes and fade
// settings: fade in, tweens killed, scene load, fade out, game state.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "app/LaunchRegistry.h"
#include "framework/core/FenworkCore.h"
#include "framework/core/PubSubManager.h"
#include "framework/flow/FadeGameManager.h"
#include "framework/flow/GameStateManager.h"
#include "framework/flow/SceneLocationManager.h"
#include "framework/flow/UIManager.h"
#include "framework/pooling/PoolingManager.h"
#include "tests/support/EngineFixture.h"

namespace ec::fw {
namespace {

// One step of the test clock. The checks on fade lengths use it as tolerance, because a fade can
// only end on a frame and so may end up to one frame late.
constexpr float kFrame = 1.0f / 60.0f;

class SceneFlow : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The old engine is torn down before the next is built. Assigning straight away would
        // construct the second one while the first is still alive.
        engine.reset();
        // The list order gives the build indexes that the trace lines show: 0 for the Room Scene,
        // 1 for the Ear Scene.
        engine = std::make_unique<Engine>(EngineConfig{{"Room Scene", "Ear Scene"}});
    }
    // The game's own launch: every launch initializer, then the first scene.
    void LaunchGame() {
        FenworkCore::Initialize(app::LaunchRegistry());
        // A failed ASSERT leaves only this helper, not the test that called it; the same holds in
        // LaunchFlow and RunUntil.
        ASSERT_TRUE(SceneManager::LoadNow(0));
    }
    // Only the flow's managers, in the launch order, over scenes of a test folder.
    void LaunchFlow() {
        FenworkCore::CreateManagersBehavioursHolder();
        PubSubManager::Initialize();
        SceneLocationManager::Initialize();
        PoolingManager::Initialize();
        // The fade manager has to be in place before the scene is loaded, because the load is what
        // sets off the opening fade out.
        FadeGameManager::Initialize();
        ASSERT_TRUE(SceneManager::LoadNow(0));
    }
    // Two scenes of the game's shape: set-up, canvas, UIManager, a location panel
    // and the shared panel (or, bare, a single object without canvas).
    void WriteTestScenes(bool bare = false) {
        // An empty pool list is written because a missing settings file logs a warning, and one
        // test below counts exactly one warning.
        WriteAsset("Pooling System/Settings", {{"objectsToPool", nlohmann::json::array()}});
        const char* names[] = {"Room", "Ear"};
        for (int i = 0; i < 2; ++i) {
            const std::string loc = names[i];
            nlohmann::json objects = nlohmann::json::array();
            objects.push_back({{"name", "Setup"},
                               {"components", {{{"type", "SceneLocationTypeSetup"}, {"sceneLocationType", loc},
                                                {"gameState", i == 0 ? "Menu" : "Game"}}}}});
            // A bare scene keeps only the Setup object. Without a canvas there is nothing to hold
            // a fade image, which is the case the canvas test needs.
            if (!bare)
                objects.push_back(
                    {{"name", "Canvas"},
                     {"components", {{{"type", "Canvas"}}, {{"type", "UIManager"}}}},
                     {"children",
                      {{{"name", loc + " Location Screen"},
                        {"components", {{{"type", "ScreenPanel"}, {"screenType", loc + "Location"}}}}},
                       {{"name", "All Locations Screen"},
                        {"components", {{{"type", "ScreenPanel"}, {"screenType", "AllLocation"}}}}}}}});
            WriteAsset("scenes/" + loc + " Scene", {{"name", loc + " Scene"}, {"objects", objects}});
        }
    }
    // Runs frames until `done` or a limit of game time.
    template <class F> void RunUntil(F done, float seconds = 5.0f) {
        // The limit is counted in frames: 5 s gives 300, 1.1 s gives 66. The condition is tested
        // before each frame, so one that already holds runs none, and it is evaluated once more at
        // the end, so it must have no side effects.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frames(1);
        ASSERT_TRUE(done());
    }
    // Trace lines of the flow's kinds, each as "kind:detail", with their times.
    struct Line {
        std::string what;
        double time;
    };
    // Reduces the captured trace to the fade, scene and state lines, in the order they were
    // written. Other kinds are skipped, so tests can compare the whole list without depending on
    // what else gets traced.
    static std::vector<Line> FlowLines() {
        std::vector<Line> out;
        for (const auto& l : trace::Captured()) {
            const std::string kind = l["kind"];
            std::string what;
            if (kind == "fade") what = "fade " + l["op"].get<std::string>() + " " + l["type"].get<std::string>();
            else if (kind == "scene") what = "scene " + l["op"].get<std::string>() + " " + l["name"].get<std::string>() + " " + std::to_string(l["index"].get<int>());
            else if (kind == "state") what = "state " + l["name"].get<std::string>();
            else continue;
            out.push_back({what, l["time"].get<double>()});
        }
        return out;
    }
    static std::vector<std::string> Whats(const std::vector<Line>& lines) {
        std::vector<std::string> out;
        for (auto& l : lines) out.push_back(l.what);
        return out;
    }
    static double TimeOf(const std::vector<Line>& lines, const std::string& what, int nth = 0) {
        // The counter goes down only on a matching line, because && stops at a mismatch. With nth
        // = 1 the first match takes it to 0 and the second one returns its time.
        for (auto& l : lines)
            if (l.what == what && nth-- == 0) return l.time;
        // Marks the test as failed but lets it run on, so the 0 returned here only feeds
        // comparisons in a test that has failed already.
        ADD_FAILURE() << "no trace line " << what;
        return 0;
    }
    // The types of the panels shown by the scene's UIManager, in list order.
    static std::vector<ScreenType> PanelsShown() {
        std::vector<ScreenType> out;
        // Walks the whole world rather than one scene, so objects already marked as destroyed are
        // left out. A panel under an inactive parent counts as hidden, since the whole hierarchy
        // is asked.
        for (auto& o : TheWorld().Objects())
            if (auto* ui = o->GetComponent<UIManager>(); ui && !o->IsDestroyed())
                for (const auto& p : ui->ScreenPanels())
                    if (p && p->GetGameObject().ActiveInHierarchy()) out.push_back(p->GetScreenType());
        return out;
    }
    static bool Loaded(const char* name) { return SceneManager::ActiveScene().name == name; }
    // False while there is no image at all, so waiting on this in a scene without canvas would run
    // into the limit; that test waits for the scene name instead.
    static bool FadedOut() { return FadeGameManager::FadeImage() && !FadeGameManager::FadeImage()->GetGameObject().ActiveSelf(); }
};

TEST_F(SceneFlow, RoomToEarAndBackThroughFadeInLoadAndFadeOut) {
    LaunchGame();
    // The length comes from the shipped settings, so the checks follow it when it changes. A fade
    // in and a fade out together still have to fit into the five seconds of RunUntil.
    const float d = FadeGameManager::FadeDuration();
    EXPECT_EQ(d, Resources::Load<GameFadeSettings>("Game Fade System/Settings")->FadeDuration());

    // The first scene opens black: its fade image is the canvas's last child.
    Image* image = FadeGameManager::FadeImage();
    ASSERT_NE(image, nullptr);
    Transform& canvas = GameObject::Find("Canvas")->GetTransform();
    EXPECT_EQ(canvas.GetChild(canvas.ChildCount() - 1), &image->GetTransform());
    EXPECT_EQ(image->GetGameObject().Name(), "FadeImage");
    EXPECT_EQ(image->Color(), glm::vec4(0, 0, 0, 1));
    Frames(1);
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::Menu);
    EXPECT_EQ(PanelsShown(), (std::vector<ScreenType>{ScreenType::RoomLocation, ScreenType::AllLocation}));
    RunUntil(FadedOut);
    EXPECT_EQ(SceneLocationManager::GetSceneLocationType(), SceneLocationType::Room);  // a fade out changes nothing
    EXPECT_FALSE(SceneManager::HasPending());

    // A camera move still running when the screen is black is killed, not completed.
    bool moveCompleted = false;
    GameObject& mover = GameObject::Create("Camera Move");
    // Thirty seconds is far beyond the five that RunUntil allows, so if the move is inactive
    // afterwards it was killed and did not run out.
    Tween move = Tweens::Move(mover.GetTransform(), {0, 0, 10}, 30.0f).OnComplete([&] { moveCompleted = true; });
    int locationChanges = 0;
    // Starts true and can only turn false, as each change is ANDed into it. The count of changes
    // is checked too, so the flag cannot pass merely because the handler never ran.
    bool imageGoneAtLocationChange = true;
    int key = 0;
    SceneLocationManager::OnLocationChanged().Add(Callable<void()>::Lambda(&key, [&] {
        ++locationChanges;
        imageGoneAtLocationChange = imageGoneAtLocationChange && FadeGameManager::FadeImage() == nullptr;
    }));

    // Drops the lines of the launch and its opening fade, so that the exact list below begins with
    // this fade in.
    trace::ClearCaptured();
    FadeGameManager::StartGameFade(FadeType::FadeIn);
    // Both conditions are needed: the scene name changes before the fade out has run, and the
    // hidden image alone was already true of the Room.
    RunUntil([] { return Loaded("Ear Scene") && FadedOut(); });
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(moveCompleted);
    EXPECT_EQ(locationChanges, 1);
    EXPECT_TRUE(imageGoneAtLocationChange);  // the location handler runs before the new image is made
    EXPECT_EQ(SceneLocationManager::GetSceneLocationType(), SceneLocationType::Ear);
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::Game);
    EXPECT_EQ(PanelsShown(), (std::vector<ScreenType>{ScreenType::EarLocation, ScreenType::AllLocation}));

    auto lines = FlowLines();
    // The order is the contract: black before the old scene goes, the old scene gone before the
    // next is reported, and the new state set only after the fade out has begun.
    EXPECT_EQ(Whats(lines), (std::vector<std::string>{"fade start FadeIn", "fade complete FadeIn", "scene unloaded Room Scene 0",
                                                      "scene loaded Ear Scene 1", "fade start FadeOut", "state Game",
                                                      "fade complete FadeOut"}));
    EXPECT_NEAR(TimeOf(lines, "fade complete FadeIn") - TimeOf(lines, "fade start FadeIn"), d, kFrame + 1e-4);
    EXPECT_NEAR(TimeOf(lines, "fade complete FadeOut") - TimeOf(lines, "fade start FadeOut"), d, kFrame + 1e-4);
    // Compared without tolerance, since events of one frame carry the same clock value. A load put
    // off by a single frame would fail here.
    EXPECT_EQ(TimeOf(lines, "scene loaded Ear Scene 1"), TimeOf(lines, "fade complete FadeIn"));  // same frame

    // And back to the Room.
    trace::ClearCaptured();
    FadeGameManager::StartGameFade(FadeType::FadeIn);
    RunUntil([] { return Loaded("Room Scene") && FadedOut(); });
    lines = FlowLines();
    EXPECT_EQ(Whats(lines), (std::vector<std::string>{"fade start FadeIn", "fade complete FadeIn", "scene unloaded Ear Scene 1",
                                                      "scene loaded Room Scene 0", "fade start FadeOut", "state Menu",
                                                      "fade complete FadeOut"}));
    EXPECT_EQ(SceneLocationManager::GetSceneLocationType(), SceneLocationType::Room);
    EXPECT_EQ(PanelsShown(), (std::vector<ScreenType>{ScreenType::RoomLocation, ScreenType::AllLocation}));
    // The handler was added once, before the first change, so a count of two shows that it stays
    // registered across scene loads.
    EXPECT_EQ(locationChanges, 2);
    EXPECT_EQ(log::Count(log::Level::Error), 0);
}

TEST_F(SceneFlow, TheFadeOutIsAnnouncedWhileTheImageIsStillShownAndTransparent) {
    WriteTestScenes();
    WriteAsset("Game Fade System/Settings", {{"fadeDuration", 0.3}});
    LaunchFlow();
    std::vector<std::string> seen;
    int key = 0;
    // No frame has run since LaunchFlow loaded the Room, so the opening fade out is still ahead
    // and this handler hears its end.
    FadeGameManager::OnFadeComplete().Add(Callable<void(FadeType)>::Lambda(&key, [&](FadeType t) {
        Image* image = FadeGameManager::FadeImage();
        // Only an alpha of exactly 0 reads as clear; a fade announced one step too early would be
        // recorded as dark.
        seen.push_back(std::string(NameOf(t)) + (image->GetGameObject().ActiveSelf() ? " shown" : " hidden") +
                       (image->Alpha() == 0.0f ? " clear" : " dark"));
    }));
    RunUntil(FadedOut);
    EXPECT_EQ(seen, std::vector<std::string>{"FadeOut shown clear"});
    EXPECT_EQ(FadeGameManager::FadeImage()->Alpha(), 0.0f);

    FadeGameManager::StartGameFade(FadeType::FadeIn);
    // Stops at the second notice and does not wait for the next scene, whose own fade out would
    // add a third entry.
    RunUntil([&] { return seen.size() == 2; });
    EXPECT_EQ(seen.back(), "FadeIn shown dark");  // the image stays black until the scene goes
}

TEST_F(SceneFlow, WithoutAutoFadeOutANewSceneShowsNoFade) {
    WriteTestScenes();
    WriteAsset("Game Fade System/Settings", {{"autoFadeOut", false}, {"fadeDuration", 0.25}, {"fadeEase", "OutSine"}});
    LaunchFlow();
    EXPECT_EQ(FadeGameManager::FadeEase(), Ease::OutSine);
    int completions = 0;
    int key = 0;
    FadeGameManager::OnFadeComplete().Add(Callable<void(FadeType)>::Lambda(&key, [&](FadeType) { ++completions; }));
    // Sixty frames are 1 s, four times the fade length of 0.25 s, so a fade out that had started
    // would have been counted by now.
    Frames(60);
    EXPECT_EQ(completions, 0);
    ASSERT_NE(FadeGameManager::FadeImage(), nullptr);
    EXPECT_FALSE(FadeGameManager::FadeImage()->GetGameObject().ActiveSelf());

    FadeGameManager::StartGameFade(FadeType::FadeIn);
    RunUntil([] { return Loaded("Ear Scene"); });
    // The switch concerns the opening fade out only: a fade in that is asked for still runs,
    // completes once and changes the scene.
    EXPECT_EQ(completions, 1);
    Frames(60);
    EXPECT_EQ(completions, 1);  // no fade out after the load
    EXPECT_FALSE(FadeGameManager::FadeImage()->GetGameObject().ActiveSelf());
    for (const auto& l : FlowLines()) EXPECT_NE(l.what, "fade start FadeOut");
}

TEST_F(SceneFlow, ASceneWithoutCanvasGetsNoImageButItsFadeStillCompletes) {
    WriteTestScenes(true);
    WriteAsset("Game Fade System/Settings", nlohmann::json::object());  // the defaults: 1 s
    LaunchFlow();
    EXPECT_EQ(FadeGameManager::FadeImage(), nullptr);
    // Searching backwards from position 0 can match only at the start, so this asks that no line
    // begins with "fade". The default settings do fade out on opening, yet without an image no
    // such fade is started.
    for (const auto& l : FlowLines()) EXPECT_EQ(l.what.rfind("fade", 0), std::string::npos);

    FadeGameManager::StartGameFade(FadeType::FadeIn);
    RunUntil([] { return Loaded("Ear Scene"); });
    EXPECT_EQ(SceneLocationManager::GetSceneLocationType(), SceneLocationType::Ear);
    EXPECT_EQ(log::Count(log::Level::Warn), 1);
    const auto lines = FlowLines();
    // The full second passes although nothing is drawn, so the scene change keeps its timing with
    // or without an image.
    EXPECT_NEAR(TimeOf(lines, "fade complete FadeIn") - TimeOf(lines, "fade start FadeIn"), 1.0, kFrame + 1e-4);
}

TEST_F(SceneFlow, BadFadeSettingsFallBackToTheDefaults) {
    WriteTestScenes();
    WriteAsset("Game Fade System/Settings", {{"fadeDuration", -2}, {"fadeEase", "Linear"}});
    LaunchFlow();
    EXPECT_EQ(log::Count(log::Level::Error), 1);
    EXPECT_EQ(FadeGameManager::FadeDuration(), 1.0f);
    EXPECT_TRUE(FadeGameManager::FadeOutSceneOpen());
    // At 1 s the fade takes 60 frames, and the limit of 66 leaves six to spare; a longer fallback
    // length would fail.
    RunUntil(FadedOut, 1.1f);
}

TEST_F(SceneFlow, AnEarSceneThatCannotBeLoadedSendsTheGameBackToTheRoom) {
    WriteTestScenes();
    WriteAsset("Game Fade System/Settings", {{"fadeDuration", 0.25}});
    LaunchFlow();
    // Two kinds of damage: the first text is valid JSON with a word where a number belongs, the
    // second breaks off and cannot be parsed. Both have to lead back to the Room.
    for (const char* broken : {R"({"objects": [{"name": "Setup", "position": [0.4, "x", 1.75]}]})", "{\"objects\": ["}) {
        WriteAssetText("scenes/Ear Scene", broken);
        // Reset in each round, so that the two errors expected below belong to this broken text
        // alone.
        log::ResetCounts();
        const int loads = SceneManager::LoadCount();
        FadeGameManager::StartGameFade(FadeType::FadeIn);
        // The count is compared with its value before the fade, and a pending load is ruled out,
        // so the checks run only once the game has settled.
        RunUntil([&] { return SceneManager::LoadCount() == loads + 1 && !SceneManager::HasPending(); });
        EXPECT_TRUE(Loaded("Room Scene"));
        EXPECT_EQ(SceneLocationManager::GetSceneLocationType(), SceneLocationType::Room) << broken;
        EXPECT_EQ(log::Count(log::Level::Error), 2) << broken;  // the scene's error, then the way back
        // Lets the opening fade of the reloaded Room end, so that the next round starts its fade
        // in from a hidden image.
        RunUntil(FadedOut);
    }
}

}  // namespace
}  // namespace ec::fw
