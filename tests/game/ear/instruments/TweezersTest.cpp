#include <cmath>
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "framework/core/PubSubManager.h"
#include "game/ear/instruments/TweezerCollectController.h"
#include "game/ear/instruments/TweezerMoveController.h"
#include "game/ear/levels/EarElementController.h"
#include "game/ear/ui/UITweezerPanel.h"
#include "tests/support/InstrumentSceneSupport.h"

namespace ec::game::test {
namespace {

class Tweezers : public InstrumentScene {
protected:
    UITweezerPanel& Panel() { return Get<UITweezerPanel>("Canvas/Tweezer Panel"); }
    void OpenGauge() {
        std::function<void(float)> none = [](float) {};
        fw::PubSubManager::Publish(game::EarElementIFocusEvent{game::EarElementType::Hair, none});
    }
};

// The gauge alone: its needle, its zone and its opening.
TEST_F(Tweezers, TheNeedleSwingsWithTheTouchAndStopsAtBothEnds) {
    LoadScene({"Tweezers"}, json::array());
    Frames(1);
    UITweezerPanel& panel = Panel();
    ASSERT_EQ(panel.GetTransform().LocalScale(), glm::vec3(0.0f));
    OpenGauge();
    Touch({0, 0});
    Frames(29);  // opening: the needle stays at rest and nothing is in the zone
    EXPECT_FALSE(panel.CanUpdate());
    EXPECT_FALSE(UITweezerPanel::IsInGoodAngle());
    EXPECT_NEAR(panel.ZRotation(), panel.maxAngle, 1e-3f);
    Frames(2);
    ASSERT_TRUE(panel.CanUpdate());

    // Holding: 5 × rotationSpeed degrees per second towards minAngle.
    const float start = panel.ZRotation();
    Frames(30);
    const float perSecond = 5.0f * panel.rotationSpeed;
    EXPECT_NEAR(start - panel.ZRotation(), perSecond * 0.5f, 0.05f);
    bool seenIn = false, seenOut = false;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        const float z = panel.ZRotation();
        const bool inside = z > panel.maxGoodAngle && z < panel.minGoodAngle;
        EXPECT_EQ(UITweezerPanel::IsInGoodAngle(), inside) << z;
        (inside ? seenIn : seenOut) = true;
    }
    EXPECT_TRUE(seenIn && seenOut);
    const glm::vec3 e = Find("Canvas/Tweezer Panel/Needle").GetTransform().LocalEulerAngles();
    EXPECT_NEAR(e.z - 360.0f, panel.minAngle, 1e-3f);  // stopped at minAngle

    Release();
    Frames(300);
    EXPECT_NEAR(Find("Canvas/Tweezer Panel/Needle").GetTransform().LocalEulerAngles().z, panel.maxAngle, 1e-3f);
    EXPECT_FALSE(UITweezerPanel::IsInGoodAngle());
}

TEST_F(Tweezers, TheZoneIsOpenAtBothBounds) {
    LoadScene({"Tweezers"}, json::array());
    const UITweezerPanel& panel = Panel();
    struct Case { float angle; bool inside; };
    for (const Case c : {Case{panel.maxGoodAngle, false}, Case{panel.minGoodAngle, false},
                         Case{panel.maxGoodAngle + 0.01f, true}, Case{panel.minGoodAngle - 0.01f, true},
                         Case{(panel.maxGoodAngle + panel.minGoodAngle) * 0.5f, true}, Case{panel.maxAngle, false}})
        EXPECT_EQ(panel.InGoodZone(c.angle), c.inside) << c.angle;
}

TEST_F(Tweezers, AWaxFocusOpensNeitherTheGaugeNorThePull) {
    LoadScene({"Tweezers"}, json::array());
    Frames(1);
    std::function<void(float)> none = [](float) {};
    fw::PubSubManager::Publish(game::EarElementIFocusEvent{game::EarElementType::Wax, none});
    Frames(40);
    EXPECT_EQ(Panel().GetTransform().LocalScale(), glm::vec3(0.0f));
    EXPECT_FALSE(Panel().CanUpdate());
    auto& collect = Get<TweezerCollectController>("Instruments/Tweezers");
    EXPECT_FALSE(collect.HasElementInFocus());
    EXPECT_EQ(collect.TipsWeight(), 0.0f);
}

// In play: steer onto a hair, then keep the needle in the zone by holding
// above the zone's middle and releasing below it, as a careful player does.
TEST_F(Tweezers, AHairComesOutOnThe334thFrameInTheZone) {
    LoadScene({"Tweezers"}, json::array({Element("Hair", 0, 0.6f, "Hair 1")}));
    ASSERT_TRUE(PlayTurn("Tweezers"));
    auto& hair = Get<EarElementController>("Levels/Level 1/Hair 1");
    auto& collect = Get<TweezerCollectController>("Instruments/Tweezers");
    auto& move = Get<TweezerMoveController>("Instruments/Tweezers");
    Touch({0, 60});  // deeper along the canal until the tips meet the hair
    ASSERT_TRUE(FramesUntil([&] { return collect.HasElementInFocus(); }, 600));
    EXPECT_EQ(move.CurrentMoveSpeed(), 0.0f);  // frozen while pulling
    EXPECT_EQ(move.CurrentRotationSpeed(), 0.0f);
    EXPECT_FALSE(move.CanUpdateRotation());
    Frames(20);
    EXPECT_NEAR(collect.TipsWeight(), 100.0f, 1e-3f);  // the tips closed in 0.3 s

    UITweezerPanel& panel = Panel();
    const float middle = (panel.maxGoodAngle + panel.minGoodAngle) * 0.5f;
    int inZone = 0;
    for (int frame = 0; frame < 2000 && !hair.IsCollected(); ++frame) {
        if (panel.ZRotation() > middle) Touch({0, 0});
        else Release();
        Frames(1);
        if (UITweezerPanel::IsInGoodAngle()) ++inZone;
        if (inZone == 333) {
            EXPECT_FALSE(hair.IsCollected());
            EXPECT_NEAR(hair.NewSkinMeshValue(), 99.9f, 0.01f);
        }
    }
    EXPECT_TRUE(hair.IsCollected());
    EXPECT_EQ(inZone, 334);
    // Free again: normal speeds and turning, the tips still closed.
    EXPECT_EQ(move.CurrentMoveSpeed(), move.moveSpeed);
    EXPECT_TRUE(move.CanUpdateRotation());
    EXPECT_NEAR(collect.TipsWeight(), 100.0f, 1e-3f);
    EXPECT_FALSE(panel.CanUpdate());  // the gauge closes
}

}  // namespace
}  // namespace ec::game::test

namespace ec::game::test {
namespace {

// The authored gauge against a player who reacts late: each frame they hold
// or release by where they saw the needle `delay` seconds ago (holding while
// it was above the zone's middle). Kept in the zone nearly all the time up to
// a quarter-second reaction, the hair's 334 frames take little more than
// their own 5.6 s.
TEST_F(Tweezers, AFeatheringPlayerWithAHumanReactionKeepsTheNeedleInTheZone) {
    LoadScene({"Tweezers"}, json::array());
    Frames(1);
    UITweezerPanel& panel = Panel();
    const float middle = (panel.maxGoodAngle + panel.minGoodAngle) * 0.5f;
    for (float delay : {0.15f, 0.25f}) {
        OpenGauge();
        Release();
        Frames(31);
        ASSERT_TRUE(panel.CanUpdate());
        const int lag = static_cast<int>(delay * 60.0f + 0.5f);
        std::vector<float> seen(static_cast<std::size_t>(lag) + 1, panel.ZRotation());
        int inZone = 0, frames = 0, entered = -1;
        while (inZone < 334 && frames < 1200) {
            seen.push_back(panel.ZRotation());
            const float judged = seen[seen.size() - 1 - static_cast<std::size_t>(lag)];
            if (judged > middle) Touch({0, 0});
            else Release();
            Frames(1);
            ++frames;
            if (UITweezerPanel::IsInGoodAngle()) {
                if (entered < 0) entered = frames;
                ++inZone;
            }
        }
        ASSERT_EQ(inZone, 334) << delay;
        const float seconds = static_cast<float>(frames - entered) / 60.0f;
        EXPECT_LT(seconds, 334.0f / 60.0f * 1.05f) << "reaction " << delay << " s";
    }
}

}  // namespace
}  // namespace ec::game::test
