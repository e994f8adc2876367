/*
 * Checks how the canvas pixel ratio follows the device ratio, the canvas size and the measured
 * frame times. Ratio applies the caps, while long frames fed to FrameTook lower what Ratio returns
 * afterwards. That lowering stays in the CanvasScale object, so the order of calls within a test
 * matters.
 */
#include "engine/window/CanvasScale.h"

#include <gtest/gtest.h>

namespace ec {
namespace {

TEST(CanvasScaleTest, TheDeviceRatioIsCappedAtTwoAndAtTheMegapixels) {
    const CanvasScale s;
    struct Case {
        glm::dvec2 css;
        double dpr, ratio;
    };
    // At 1080x1920 the budget decides: 2,073,600 CSS pixels times 1.0064 squared is about 2.1
    // million. A device ratio of 0 falls back to 1.
    for (const Case& c : {Case{{390, 844}, 3.0, 2.0}, Case{{390, 844}, 1.0, 1.0}, Case{{405, 720}, 1.5, 1.5},
                          Case{{1080, 1920}, 1.0, 1.0}, Case{{1080, 1920}, 2.0, 1.0064}, Case{{100, 100}, 0.0, 1.0}}) {
        EXPECT_NEAR(s.Ratio(c.css, c.dpr), c.ratio, 1e-3) << c.css.x << "x" << c.css.y << " at " << c.dpr;
        const double pixels = c.css.x * c.css.y * s.Ratio(c.css, c.dpr) * s.Ratio(c.css, c.dpr);
        EXPECT_LE(pixels, CanvasScale::kMaxPixels + 1.0);
    }
}

TEST(CanvasScaleTest, LongFramesLowerTheRatioStepByStepDownToOne) {
    CanvasScale s;
    const glm::dvec2 phone{390, 844};
    const auto second = [&](double frame) {
        bool lowered = false;
        // FrameTook stands left of the || so that it still runs for the frames after a lowering.
        for (int i = 0; i < CanvasScale::kJudgedFrames; ++i) lowered = s.FrameTook(frame, phone, 3.0) || lowered;
        return lowered;
    };
    EXPECT_FALSE(second(1.0 / 60.0));
    EXPECT_DOUBLE_EQ(s.Ratio(phone, 3.0), 2.0);
    EXPECT_TRUE(second(1.0 / 20.0));
    EXPECT_DOUBLE_EQ(s.Ratio(phone, 3.0), 2.0 * CanvasScale::kStep);
    for (int i = 0; i < 10; ++i) second(1.0 / 20.0);
    EXPECT_DOUBLE_EQ(s.Ratio(phone, 3.0), 1.0);
    // A phone too slow for 60 frames in a while is judged every 2 seconds.
    CanvasScale slow;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(slow.FrameTook(0.25, phone, 3.0), i == 7);
    // The lambda feeds s, which is already at 1, so nothing is left to lower.
    EXPECT_FALSE(second(1.0 / 20.0));
    // Fast frames again do not raise it (no back and forth).
    second(1.0 / 60.0);
    EXPECT_DOUBLE_EQ(s.Ratio(phone, 3.0), 1.0);
}

TEST(CanvasScaleTest, PausesAndLoadsAreNotLongFrames) {
    CanvasScale s;
    // Alternates negative and 1.5 second frames, and neither kind may count.
    for (int i = 0; i < 3 * CanvasScale::kJudgedFrames; ++i) EXPECT_FALSE(s.FrameTook(i % 2 ? 1.5 : -1.0, {390, 844}, 3.0));
    EXPECT_DOUBLE_EQ(s.Ratio({390, 844}, 3.0), 2.0);
}

}  // namespace
}  // namespace ec
