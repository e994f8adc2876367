// The Room's instrument progress and unlock pop-up in the authored scene:
// the count and its Play button, the pop-up at 100 and what it unlocks, the
// last unlock, every instrument open, and the Play button's click.
#include <gtest/gtest.h>
#include <optional>
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/InstrumentPanelController.h"
#include "game/presentation/UIInstrumentType.h"
#include "game/progression/InstrumentsManager.h"
#include "tests/support/RoomSceneSupport.h"

namespace ec::game {
namespace {

// Checks how finished levels turn into an unlocked instrument on the Room screen. Progress goes
// into InstrumentsManager before the scene opens; after that the tests let frames run and tap
// buttons. Below 100 the count brings Play along; at 100 Play stays closed while the pop-up
// unlocks the instrument, and Next hands back to Play and, while instruments remain, to the panel.
// Laser, Hook and Tweezers fall due in that order.
const std::string kBar = "Canvas/Room Location Screen/Instrument Panel/Progress Bar";
const std::string kPopUp = "Canvas/Room Location Screen/Unlock Pop Up";

class RoomUnlock : public test::RoomScene {
protected:
    // Raises only the instrument progress. The first instrument takes three levels, so n = 2 gives
    // 66.67 and n = 3 gives 100.
    static void CompleteLevels(int n) {
        for (int i = 0; i < n; ++i) InstrumentsManager::LevelIncrement();
    }
    static Text& Percent() { return *Obj(kBar + "/Percent").GetComponent<Text>(); }
    static Image& Fill() { return *Obj(kBar + "/Bar/Fill").GetComponent<Image>(); }
    static InstrumentPanelController& Panel() {
        return *Obj("Canvas/Room Location Screen/Instrument Panel").GetComponent<InstrumentPanelController>();
    }
    static bool BarShown() { return Obj(kBar).ActiveSelf(); }
    static bool PopUpShown() { return Obj(kPopUp).ActiveSelf(); }
    // The one icon shown under `icons`, if exactly one is.
    static std::optional<InstrumentType> ShownIcon(const std::string& icons) {
        // Keeps the last active icon while n counts them, so none and several both come back as
        // nullopt. With Laser and Hook both active, shown holds one of them but n is 2, and a
        // comparison with either type fails.
        std::optional<InstrumentType> shown;
        int n = 0;
        for (Transform* t : Find(icons)->Children())
            if (t->GetGameObject().ActiveSelf()) {
                shown = t->GetGameObject().GetComponent<UIInstrumentType>()->Type();
                ++n;
            }
        return n == 1 ? shown : std::nullopt;
    }
};

TEST_F(RoomUnlock, TwoOfThreeLevelsCountTo66AndPlayOpensAsTheCountStarts) {
    CompleteLevels(2);
    OpenRoom();
    // The start has to be seen before the end is awaited: the tween is also inactive before the
    // count, and the second wait would pass at once on the old text.
    ASSERT_TRUE(RunUntil([] { return Panel().PercentTween().IsActive(); }));
    EXPECT_FLOAT_EQ(Panel().TargetPercent(), 200.0f / 3.0f);
    EXPECT_TRUE(Play().GetGameObject().ActiveSelf());  // with the count, not after it
    EXPECT_FALSE(Clickable(Play()));
    ASSERT_TRUE(RunUntil([] { return !Panel().PercentTween().IsActive(); }));
    // The target is 66.67, but label and fill both stop at the whole percent below it, 66 and
    // 0.66, not 67.
    EXPECT_EQ(Percent().String(), "66%");
    EXPECT_FLOAT_EQ(Fill().FillAmount(), 0.66f);
    EXPECT_FALSE(Obj(kBar + "/Glow 1").ActiveSelf());
    // Two seconds at 60 frames a second, well past the 0.5 s after which a full count opens the
    // pop-up.
    Frames(120);
    EXPECT_FALSE(PopUpShown());
    EXPECT_TRUE(Clickable(Play()));
}

TEST_F(RoomUnlock, At100ThePopUpShowsTheInstrumentDueUnlocksItAndNextBringsBackPlayAndThePanel) {
    CompleteLevels(3);
    OpenRoom();
    // Taken before the count, as the text turns opaque at 100; a value below 1 makes both that
    // change and the later return visible.
    const float restingAlpha = Percent().Alpha();
    EXPECT_LT(restingAlpha, 1.0f);
    ASSERT_TRUE(RunUntil([] { return Panel().PercentTween().IsActive(); }));
    ASSERT_TRUE(RunUntil([] { return !Panel().PercentTween().IsActive(); }));
    EXPECT_EQ(Percent().String(), "100%");
    EXPECT_FLOAT_EQ(Percent().Alpha(), 1.0f);
    EXPECT_TRUE(Obj(kBar + "/Glow 1").ActiveSelf());
    EXPECT_TRUE(Obj(kBar + "/Glow 2").ActiveSelf());
    EXPECT_FALSE(Play().GetGameObject().ActiveSelf());  // stays closed at 100
    // At 100 the unlock is still to come; it has happened by the time the pop-up shows.
    EXPECT_EQ(InstrumentsManager::NextToOpenInstrumentType(), InstrumentType::Laser);

    const double opened = TimeUntil([] { return PopUpShown(); });
    EXPECT_NEAR(opened, 0.5, 2.0 / 60);
    EXPECT_EQ(ShownIcon(kPopUp + "/Window/Icons"), InstrumentType::Laser);  // the one due before the unlock
    EXPECT_EQ(InstrumentsManager::NextToOpenInstrumentType(), InstrumentType::Hook);
    EXPECT_FLOAT_EQ(InstrumentsManager::GetNexInstrumentPercent(), 0.0f);
    ASSERT_TRUE(RunUntil([] { return !BarShown(); }, 1.0f));  // the panel shrinks away
    EXPECT_FLOAT_EQ(Percent().Alpha(), restingAlpha);
    EXPECT_FALSE(Obj(kBar + "/Glow 1").ActiveSelf());
    EXPECT_FALSE(Play().GetGameObject().ActiveSelf());

    ASSERT_TRUE(RunUntil([] { return Clickable(Next()); }));
    Next().Click();
    EXPECT_FALSE(PopUpShown());
    EXPECT_TRUE(Play().GetGameObject().ActiveSelf());
    EXPECT_TRUE(BarShown());
    EXPECT_EQ(ShownIcon(kBar + "/Icons"), InstrumentType::Hook);
    ASSERT_TRUE(RunUntil([] { return Clickable(Play()); }));
    ASSERT_TRUE(RunUntil([] { return Panel().PercentTween().IsActive(); }));
    ASSERT_TRUE(RunUntil([] { return !Panel().PercentTween().IsActive(); }));
    EXPECT_EQ(Percent().String(), "0%");
    Frames(120);
    EXPECT_FALSE(PopUpShown());
    EXPECT_EQ(InstrumentsManager::NextToOpenInstrumentType(), InstrumentType::Hook);  // unlocked once only
    EXPECT_EQ(log::Count(log::Level::Error), 0);
}

TEST_F(RoomUnlock, NextTappedWhileThePanelStillShrinksBringsThePanelBackClean) {
    CompleteLevels(3);
    OpenRoom();
    const float restingAlpha = Percent().Alpha();
    ASSERT_TRUE(RunUntil([] { return PopUpShown(); }));
    ASSERT_TRUE(RunUntil([] { return Clickable(Next()); }));
    // With the bar already hidden this would only repeat the ordinary case, so the test stops
    // here.
    ASSERT_TRUE(BarShown());  // 0.3 s into its 0.5 s shrink
    Next().Click();
    // Outlasts the 0.2 s left of the shrink, so a hide that survived the tap would show as an
    // inactive bar or a scale under 1.
    Frames(120);
    EXPECT_TRUE(BarShown());
    EXPECT_NEAR(Obj(kBar).GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_FALSE(Obj(kBar + "/Glow 1").ActiveSelf());
    EXPECT_FLOAT_EQ(Percent().Alpha(), restingAlpha);
    EXPECT_EQ(ShownIcon(kBar + "/Icons"), InstrumentType::Hook);
    EXPECT_TRUE(Clickable(Play()));
}

TEST_F(RoomUnlock, AfterTheLastUnlockNextOpensOnlyPlay) {
    // Opens Laser and Hook directly, leaving Tweezers as the last one due.
    InstrumentsManager::OpenNextInstrument();
    InstrumentsManager::OpenNextInstrument();
    CompleteLevels(12);
    OpenRoom();
    ASSERT_TRUE(RunUntil([] { return PopUpShown(); }));
    EXPECT_EQ(ShownIcon(kPopUp + "/Window/Icons"), InstrumentType::Tweezers);
    EXPECT_TRUE(InstrumentsManager::AllInstrumentOpen());
    ASSERT_TRUE(RunUntil([] { return Clickable(Next()); }));
    Next().Click();
    ASSERT_TRUE(RunUntil([] { return Clickable(Play()); }));
    Frames(120);
    EXPECT_FALSE(BarShown());
    EXPECT_FALSE(PopUpShown());
}

TEST_F(RoomUnlock, WithEveryInstrumentUnlockedPlayOpensRightAfterTheCameraAndThePanelNever) {
    // Three calls use up all the instruments, so Play has no panel or count to wait for and comes
    // about a second sooner than in a fresh Room.
    for (int i = 0; i < 3; ++i) InstrumentsManager::OpenNextInstrument();
    OpenRoom();
    // Camera 0.5 + 1.5 s, then the Play button's 0.3 s pop-in.
    EXPECT_NEAR(TimeUntil([] { return Clickable(Play()); }), 2.3, 3.0 / 60);
    Frames(180);
    EXPECT_FALSE(BarShown());
}

TEST_F(RoomUnlock, ClickingPlayMakesItUnclickableAtOnceAndShrinksItAway) {
    OpenRoom();
    ASSERT_TRUE(RunUntil([] { return Clickable(Play()); }));
    Frames(40);  // pulsing
    Play().Click();
    EXPECT_FALSE(Play().Interactable());
    Play().Click();  // a second tap does nothing
    EXPECT_EQ(Count("SpawnCharacterEvent"), 1);
    // Both clicks came without a frame between them, so this time also runs from the first tap.
    const double hidden = TimeUntil([] { return !Play().GetGameObject().ActiveSelf(); });
    EXPECT_NEAR(hidden, 0.8, 2.0 / 60);
    EXPECT_NEAR(Play().GetTransform().LocalScale().x, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace ec::game
