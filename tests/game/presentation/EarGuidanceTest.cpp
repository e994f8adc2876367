// The Ear screen's guidance as the authored scene plays it: the first-use
// hints (once per instrument, remembered across runs under their own keys,
// gone when the player drags or after a while, never taking a touch), the
// count of what is left following each collection, the win and fail banners,
// and the screen's pictures kept clear of where the instruments start.
#include <gtest/gtest.h>
#include <filesystem>
#include <unistd.h>
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/gl/Font.h"
#include "engine/gl/TextLayout.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "engine/ui/Button.h"
#include "engine/scene/World.h"
#include "game/ear/levels/EarElementController.h"
#include "game/core/SaveKeys.h"
#include "framework/core/SaveManager.h"
#include "game/core/events/EarEvents.h"
#include "framework/flow/SceneLocationManager.h"
#include "game/ear/instruments/InstrumentStateController.h"
#include "game/presentation/EarLocationScreen.h"
#include "game/presentation/ElementsLeftPanel.h"
#include "game/presentation/InstrumentHintController.h"
#include "game/presentation/LevelEndBannerController.h"
#include "game/presentation/PimpleWarning.h"
#include "game/presentation/UIInstrumentTypeEL.h"
#include "game/progression/EarLevelManager.h"
#include "tests/support/GameScenesFixture.h"

namespace ec::game {
namespace {


constexpr int kAllFourLevel = 20;  // debris 5, wax 2, hair 1, pimples 2

class EarGuidance : public test::GameScenesFixture {
protected:
    void SetUp() override {
        GameScenesFixture::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("ec-guidance-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override {
        fw::SaveManager::Close();
        engine.reset();
        Input::SetScreenSize(Input::kDefaultScreenSize);
        std::filesystem::remove_all(dir);
        GameScenesFixture::TearDown();
    }
    // A run of the game on the test's data folder, opened at a level.
    void Launch(int level, std::function<void()> beforeScene = {}) {
        fw::SaveManager::Close();  // the store belongs to the run: close it first
        trace::ClearCaptured();
        std::filesystem::create_directories(dir);
        StartRun(dir);
        if (beforeScene) beforeScene();
        EarLevelManager::OverrideLevelForRun(level - 1, level);
        fw::SceneLocationManager::SetSceneLocationType(fw::SceneLocationType::Ear);
        ASSERT_TRUE(SceneManager::LoadNow(1));
    }
    template <class F> bool RunUntil(F done, float seconds = 10.0f) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    static GameObject& Screen() { return GameObject::Find("Canvas")->GetTransform().Find("Ear Location Screen")->GetGameObject(); }
    // A part of the screen; fails the test when it is missing.
    static GameObject& Part(std::string_view path) {
        Transform* t = Screen().GetTransform().Find(path);
        if (!t) {
            ADD_FAILURE() << "no " << path;
            return Screen();
        }
        return t->GetGameObject();
    }
    static InstrumentHintController& Hints() { return *Screen().GetComponent<InstrumentHintController>(); }
    static ElementsLeftPanel& Left() { return *Screen().GetComponent<ElementsLeftPanel>(); }
    static LevelEndBannerController& Banners() { return *Screen().GetComponent<LevelEndBannerController>(); }
    // Collects every element of the turn's kind, as the instruments would.
    static void FinishTurn() {
        const EarElementType kind = EarLevelManager::CurrentEarElementTypeForInstr();
        for (int n = EarLevelManager::ElementsLeft(kind); n > 0; --n) EarLevelManager::EarElementCollected(kind);
    }
    static std::vector<std::string> SavedKeys() {
        std::vector<std::string> keys;
        for (const auto& l : trace::Captured())
            if (l["kind"] == "save") keys.push_back(l["key"]);
        return keys;
    }
    // Plays the level's turns; records the hint each turn showed.
    std::vector<InstrumentType> PlayTurnsRecordingHints() {
        std::vector<InstrumentType> hinted;
        EXPECT_TRUE(RunUntil([] { return EarLevelManager::CurrentInstrumentType() != InstrumentType::None; }));
        while (EarLevelManager::CurrentInstrumentType() != InstrumentType::None) {
            const InstrumentType turn = EarLevelManager::CurrentInstrumentType();
            InstrumentType seen = InstrumentType::None;
            RunUntil([&] { return (seen = Hints().Showing()) != InstrumentType::None; }, 2.5f);
            if (seen != InstrumentType::None) {
                EXPECT_EQ(seen, turn);
                hinted.push_back(seen);
            }
            FinishTurn();
            Frames(1);
        }
        return hinted;
    }

    std::filesystem::path dir;
};

const std::vector<InstrumentType> kFour{InstrumentType::Brush, InstrumentType::Hook, InstrumentType::Tweezers,
                                        InstrumentType::Laser};

TEST_F(EarGuidance, EachHintShowsOnceOnAFreshInstallAndNeverInALaterRun) {
    Launch(kAllFourLevel);
    EXPECT_EQ(PlayTurnsRecordingHints(), kFour);
    // Only the hints' own keys were written during the turns; the game's keys
    // are written at the level's end as before.
    std::vector<std::string> keys = SavedKeys();
    for (const char* k : {"BHS", "HHS", "THS", "LHS"}) EXPECT_EQ(std::count(keys.begin(), keys.end(), k), 1) << k;
    for (const std::string& k : keys)
        EXPECT_TRUE(k == "BHS" || k == "HHS" || k == "THS" || k == "LHS" || k == "PWS" || k == "LLI" || k == "ULI" || k == "DL" ||
                    k.rfind("TMP_", 0) == 0)
            << k;

    Launch(kAllFourLevel);
    Frames(2);  // the screen wakes when the game state shows it
    for (InstrumentType t : kFour) EXPECT_TRUE(Hints().WasShown(t));
    EXPECT_TRUE(PlayTurnsRecordingHints().empty());
    keys = SavedKeys();
    for (const char* k : {"BHS", "HHS", "THS", "LHS"}) EXPECT_EQ(std::count(keys.begin(), keys.end(), k), 0) << k;
    EXPECT_EQ(log::Count(log::Level::Error), 0);
}

TEST_F(EarGuidance, ASavedHintSkipsOnlyItsOwnInstrument) {
    for (InstrumentType seen : kFour) {
        SCOPED_TRACE(static_cast<int>(seen));
        fw::SaveManager::Close();  // its writer may still be making the file
        std::filesystem::remove_all(dir);
        Launch(kAllFourLevel, [seen] { fw::SaveManager::Save<bool>(InstrumentHintController::SaveKey(seen), true); });
        std::vector<InstrumentType> expected = kFour;
        std::erase(expected, seen);
        EXPECT_EQ(PlayTurnsRecordingHints(), expected);
    }
    EXPECT_EQ(InstrumentHintController::SaveKey(InstrumentType::Brush), HintSaveKeys::BrushHintShown);
    EXPECT_TRUE(InstrumentHintController::SaveKey(InstrumentType::None).empty());
}

TEST_F(EarGuidance, AHintStaysUntilTheFirstSuccessComesBackOnAskAndTakesNoTouch) {
    Launch(1);
    ASSERT_TRUE(RunUntil([] { return Hints().Showing() == InstrumentType::Brush; }));
    EXPECT_EQ(Part("Hint/Bubble/Text").GetComponent<Text>()->String(), "Hold and slide to sweep the dirt");
    EXPECT_TRUE(Part("Hint/Controls").ActiveSelf());
    // Nothing of the hint is hit by a touch: the game gets it.
    for (GameObject* o : {&Part("Hint/Hand"), &Part("Hint/Bubble")}) {
        const glm::vec2 at = RectTransform::Of(*o).ScreenRect().Center();
        for (const Graphic* g : UI::RaycastAll(at))
            EXPECT_FALSE(g->GetGameObject().GetTransform().IsChildOf(Part("Hint").GetTransform())) << g->GetGameObject().Name();
    }
    // Dragging keeps it up (the hand steps aside while the finger is down);
    // neither dragging nor waiting hides it, and nothing is saved yet.
    Input::FingerDown(0, {540, 1500});
    Frames(1);
    for (int i = 0; i < 90; ++i) {
        Input::FingerMove(0, {540.0f + static_cast<float>(i % 2), 1500.0f});
        Frames(1);
    }
    EXPECT_EQ(Hints().Showing(), InstrumentType::Brush);
    EXPECT_FALSE(Part("Hint/Hand").ActiveSelf());
    Input::FingerUp(0, {540, 1500});
    ASSERT_TRUE(RunUntil([] { return Part("Hint/Hand").ActiveSelf(); }, 2.0f)) << "the hand comes back when the finger rests";
    Frames(60 * 8);
    EXPECT_EQ(Hints().Showing(), InstrumentType::Brush) << "no time-out";
    EXPECT_FALSE(Hints().WasShown(InstrumentType::Brush));

    // The "?" puts it away and calls it again.
    Button* help = Part("Help Button").GetComponent<Button>();
    ASSERT_TRUE(help && Part("Help Button").ActiveInHierarchy());
    help->OnClick()();
    Frames(1);
    EXPECT_EQ(Hints().Showing(), InstrumentType::None);
    help->OnClick()();
    Frames(1);
    EXPECT_EQ(Hints().Showing(), InstrumentType::Brush);

    // The first flake taken: the hint goes and its flag is saved, once.
    EarLevelManager::EarElementCollected(EarElementType::Debris);
    Frames(1);
    EXPECT_EQ(Hints().Showing(), InstrumentType::None);
    EXPECT_TRUE(Hints().WasShown(InstrumentType::Brush));
    const std::vector<std::string> keys = SavedKeys();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "BHS"), 1);
    // Asked for, it still shows after the success.
    help->OnClick()();
    Frames(1);
    EXPECT_EQ(Hints().Showing(), InstrumentType::Brush);
}

TEST_F(EarGuidance, AHintCoversNoneOfWhatItsTurnIsToTake) {
    for (int level = 1; level <= EarLevelManager::MaxLevels; ++level) {
        SCOPED_TRACE(level);
        fw::SaveManager::Close();  // its writer may still be making the file
        std::filesystem::remove_all(dir);
        Launch(level);
        ASSERT_TRUE(RunUntil([] { return EarLevelManager::CurrentInstrumentType() != InstrumentType::None; }));
        while (EarLevelManager::CurrentInstrumentType() != InstrumentType::None) {
            SCOPED_TRACE(static_cast<int>(EarLevelManager::CurrentInstrumentType()));
            ASSERT_TRUE(RunUntil([] { return Hints().Showing() != InstrumentType::None; }, 2.5f));
            Frames(2);
            const Camera* camera = Camera::Main();
            ASSERT_NE(camera, nullptr);
            std::vector<GameObject*> parts{&Part("Hint/Bubble")};
            if (Part("Hint/Controls").ActiveSelf())
                for (Transform* arrow : Part("Hint/Controls").GetTransform().Children()) parts.push_back(&arrow->GetGameObject());
            for (GameObject* part : parts) {
                const UIRect r = RectTransform::Of(*part).ScreenRect();
                for (const auto& object : TheWorld().Objects()) {
                    const auto* e = object->GetComponent<EarElementController>();
                    if (!e || !object->ActiveInHierarchy() || e->ElementType() != EarLevelManager::CurrentEarElementTypeForInstr())
                        continue;
                    const glm::vec3 p = camera->WorldToScreenPoint(object->GetTransform().Position());
                    EXPECT_FALSE(r.Contains(glm::vec2(p))) << part->Name() << " covers " << object->Name();
                }
            }
            FinishTurn();
            Frames(1);
        }
    }
}

TEST_F(EarGuidance, PimplesAreWarnedOfOnceAndAgainOneHurtBeforeTheyBurst) {
    constexpr int kFirstPimpleLevel = 4;  // debris and one pimple
    Launch(kFirstPimpleLevel);
    PimpleWarning& warning = *Screen().GetComponent<PimpleWarning>();
    ASSERT_TRUE(RunUntil([&] { return warning.Showing() == warning.firstText; }, 4.0f)) << "before the brush can hurt it";
    EXPECT_TRUE(Part("Pimple Warning").ActiveSelf());
    Frames(60 * 6);
    EXPECT_EQ(warning.Showing(), warning.firstText) << "it waits for the player to steer";
    Input::FingerDown(0, {540, 1500});
    for (int i = 0; i < 60 * 4; ++i) Frames(1);
    Input::FingerUp(0, {540, 1500});
    Frames(1);
    EXPECT_TRUE(warning.Showing().empty()) << "gone after steering for its time";

    // Four hurts: the stronger warning, before the fifth would burst it.
    EarElementController* pimple = nullptr;
    for (const auto& o : TheWorld().Objects())
        if (auto* e = o->GetComponent<EarElementController>(); e && o->ActiveInHierarchy() && e->ElementType() == EarElementType::Pimple)
            pimple = e;
    ASSERT_NE(pimple, nullptr);
    Collider* tip = EarLevelManager::CurrentInstrument()->sphereTrigger.Get();
    for (int hurt = 1; hurt <= 4; ++hurt) {
        ASSERT_TRUE(RunUntil([&] { return pimple->CanHit(); }, 2.0f));
        pimple->OnTriggerEnter(*tip);
        Frames(1);
        EXPECT_EQ(warning.Showing() == warning.lastHurtText, hurt == 4) << hurt << " hurts";
    }
    EXPECT_EQ(pimple->AmountHealth(), 1);

    // Seen once: a later level with pimples starts without it.
    Launch(kFirstPimpleLevel);
    Frames(60 * 4);
    EXPECT_TRUE(Screen().GetComponent<PimpleWarning>()->Showing().empty());
    const std::vector<std::string> keys = SavedKeys();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "PWS"), 0);
}

TEST_F(EarGuidance, TheLeftCountFollowsEachCollectionAndMovesOnWithTheTurn) {
    Launch(kAllFourLevel);
    ASSERT_TRUE(RunUntil([] { return Left().ShownType() == EarElementType::Debris; }));
    EXPECT_EQ(Left().ShownLeft(), 5);
    EXPECT_EQ(Left().Label(), "5 left");
    for (int left = 4; left >= 1; --left) {
        EarLevelManager::EarElementCollected(EarElementType::Debris);
        Frames(1);
        EXPECT_EQ(Left().Label(), std::to_string(left) + " left");
    }
    EarLevelManager::EarElementCollected(EarElementType::Debris);  // the last: the turn moves on
    Frames(1);
    EXPECT_EQ(Left().Label(), "Done!");
    EXPECT_EQ(Left().ShownType(), EarElementType::Debris);
    ASSERT_TRUE(RunUntil([] { return Left().ShownType() == EarElementType::Wax; }, 1.5f));
    EXPECT_EQ(Left().Label(), "2 left");
    // Pimples have no collection event; the count follows the progression all the same.
    FinishTurn();
    ASSERT_TRUE(RunUntil([] { return Left().ShownType() == EarElementType::Hair; }, 1.5f));
    FinishTurn();
    ASSERT_TRUE(RunUntil([] { return Left().ShownType() == EarElementType::Pimple; }, 1.5f));
    EarLevelManager::EarElementCollected(EarElementType::Pimple);
    Frames(1);
    EXPECT_EQ(Left().Label(), "1 left");
}

TEST_F(EarGuidance, TheWinAndFailBannersPopInAtTheLevelsEnd) {
    Launch(1);
    ASSERT_TRUE(RunUntil([] { return EarLevelManager::CurrentInstrumentType() != InstrumentType::None; }));
    EXPECT_FALSE(Banners().WinBanner()->ActiveSelf());
    FinishTurn();  // the level is clean
    ASSERT_TRUE(RunUntil([] { return Banners().WinBanner()->GetTransform().LocalScale().x >= 0.999f; }, 1.5f));
    EXPECT_FALSE(Banners().FailBanner()->ActiveSelf());
    EXPECT_FALSE(Part("Hint").ActiveSelf());

    Launch(1);
    ASSERT_TRUE(RunUntil([] { return EarLevelManager::CurrentInstrumentType() != InstrumentType::None; }));
    EarLevelManager::LevelFailed();
    Frames(1);
    EXPECT_EQ(Left().ShownType(), EarElementType::None);  // no "Done!" for a burst
    EXPECT_NE(Left().Label(), "Done!");
    ASSERT_TRUE(RunUntil([] { return Banners().FailBanner()->GetTransform().LocalScale().x >= 0.999f; }, 1.5f));
    EXPECT_FALSE(Banners().WinBanner()->ActiveSelf());
    EXPECT_EQ(Part("Fail Banner/Text").GetComponent<Text>()->String(), "The pimple burst!\nTry again");
}

// The guidance is presentation only: a level played with it and without it
// (its components removed before they wake) leaves the same trace of events,
// states, fades, scenes and saves, apart from the hints' own keys.
TEST_F(EarGuidance, TheGuidanceLeavesTheFlowAsItWas) {
    auto play = [this](bool withGuidance) {
        fw::SaveManager::Close();  // its writer may still be making the file
        std::filesystem::remove_all(dir);
        Launch(kAllFourLevel);
        if (!withGuidance) {
            GameObject::Destroy(*Screen().GetComponent<InstrumentHintController>());
            GameObject::Destroy(*Screen().GetComponent<ElementsLeftPanel>());
            GameObject::Destroy(*Screen().GetComponent<LevelEndBannerController>());
        }
        EXPECT_TRUE(RunUntil([] { return EarLevelManager::CurrentInstrumentType() != InstrumentType::None; }));
        while (EarLevelManager::CurrentInstrumentType() != InstrumentType::None) {
            Frames(120);
            FinishTurn();
        }
        EXPECT_TRUE(RunUntil([] { return SceneManager::ActiveScene().name == "Room Scene"; }));
        Frames(30);
        std::vector<std::string> flow;
        for (const auto& l : trace::Captured()) {
            const std::string kind = l["kind"];
            if (kind == "save" && (l["key"] == "BHS" || l["key"] == "HHS" || l["key"] == "THS" || l["key"] == "LHS")) continue;
            if (kind == "event" || kind == "state" || kind == "fade" || kind == "scene" || kind == "save") flow.push_back(l.dump());
        }
        return flow;
    };
    const std::vector<std::string> without = play(false);
    const std::vector<std::string> with = play(true);
    EXPECT_GT(without.size(), 20u);
    EXPECT_EQ(with, without);
}

// Where each instrument first shows up on screen, at three phone shapes: the
// icon row and the count of what is left keep clear of it.
struct Phone {
    glm::ivec2 size;
};
// The case's name in the test list, not its bytes.
void PrintTo(const Phone& p, std::ostream* os) { *os << p.size.x << "x" << p.size.y; }

class EarLayout : public EarGuidance, public ::testing::WithParamInterface<Phone> {};

TEST_P(EarLayout, TheIconRowNeverCoversWhereAnInstrumentStarts) {
    Input::SetScreenSize(GetParam().size);
    Launch(kAllFourLevel);
    ASSERT_TRUE(RunUntil([] { return EarLevelManager::CurrentInstrumentType() != InstrumentType::None; }));
    int checked = 0;
    while (EarLevelManager::CurrentInstrumentType() != InstrumentType::None) {
        Frames(90);  // the instrument has come in, its icon is highlighted
        InstrumentStateController* instrument = EarLevelManager::CurrentInstrument();
        ASSERT_NE(instrument, nullptr);
        const glm::vec3 tip = instrument->sphereTrigger->GetTransform().Position();
        const glm::vec2 at = glm::vec2(Camera::Main()->WorldToScreenPoint(tip, glm::vec2(GetParam().size)));
        ASSERT_GT(at.y, 0.0f);
        std::vector<GameObject*> keepClear{&Part("Elements Left")};
        for (const auto& icon : Screen().GetComponent<EarLocationScreen>()->InstrumentTypeElList())
            if (icon->GetGameObject().ActiveInHierarchy()) keepClear.push_back(&icon->GetGameObject());
        for (GameObject* o : keepClear) {
            UIRect r = RectTransform::Of(*o).ScreenRect();
            const glm::vec2 margin = r.Size() * 0.1f;
            r.min -= margin;
            r.max += margin;
            EXPECT_FALSE(r.Contains(at)) << o->Name() << " covers the " << static_cast<int>(instrument->Type())
                                         << " at " << at.x << ", " << at.y;
        }
        ++checked;
        FinishTurn();
        Frames(1);
    }
    EXPECT_EQ(checked, 4);
}

INSTANTIATE_TEST_SUITE_P(Screens, EarLayout,
                         ::testing::Values(Phone{{540, 960}}, Phone{{1080, 1920}}, Phone{{1080, 2400}}),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

// Every text of both screens, with every string it can show, fits its rect
// on each phone shape.
TEST_F(EarGuidance, NoLabelIsClippedOnAnyScreen) {
    const Font* font = Font::Default();
    ASSERT_NE(font, nullptr);
    auto fits = [font](const Text& t, const std::string& s) {
        const UIFrame f = RectTransform::Of(t.GetGameObject()).Frame();
        const TextLayoutResult r = LayoutText(*font, s, t.FontSize(), f.rectMin, f.rectMax, t.Alignment());
        const glm::vec2 room = f.RectSize() + glm::vec2(0.5f);
        EXPECT_LE(r.size.x, room.x) << t.GetGameObject().Name() << ": \"" << s << "\" is too wide";
        EXPECT_LE(r.size.y, room.y) << t.GetGameObject().Name() << ": \"" << s << "\" is too tall";
    };
    for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 1920), glm::ivec2(1080, 2400)})
    for (int scene : {0, 1}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        Input::SetScreenSize(size);
        Launch(kAllFourLevel);
        if (scene == 0) {
            fw::SceneLocationManager::SetSceneLocationType(fw::SceneLocationType::Room);
            ASSERT_TRUE(SceneManager::LoadNow(0));
        }
        Frames(1);
        int texts = 0;
        std::function<void(Transform&)> walk = [&](Transform& t) {
            if (const Text* text = t.GetGameObject().GetComponent<Text>()) {
                ++texts;
                fits(*text, text->String());
                if (t.GetGameObject().Name() == "Level Text") fits(*text, "Level 100");
                if (t.GetGameObject().Name() == "Percent") fits(*text, "100%");
                if (t.GetGameObject().Name() == "Count") {
                    fits(*text, "99 left");
                    fits(*text, "Done!");
                }
            }
            for (Transform* c : t.Children()) walk(*c);
        };
        walk(GameObject::Find("Canvas")->GetTransform());
        EXPECT_GT(texts, 5);
    }
    Text* bubble = Part("Hint/Bubble/Text").GetComponent<Text>();
    ASSERT_EQ(Hints().AuthoredHints().size(), 4u);
    for (const auto& hint : Hints().AuthoredHints()) fits(*bubble, hint.text);
}

}  // namespace
}  // namespace ec::game
