/*
 * Checks the easing curves by calling EaseValue directly, with no tween or engine running. One
 * hand-written list of curves feeds the checks on shared rules: both ends, input out of range, and
 * names. A table of worked points then pins the shape of single curves, including how overshoot
 * and period change them. A last loop steps through the curves that must not turn back. The tests
 * share constants only, so their order does not matter.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "engine/tween/Ease.h"

namespace ec {
namespace {

// Written out by hand: an Ease value missing here skips the end-point and name tests without any
// failure.
constexpr Ease kAll[] = {Ease::Linear,    Ease::OutSine,   Ease::InOutSine, Ease::InExpo,   Ease::OutExpo,
                         Ease::InOutExpo, Ease::InBack,    Ease::OutBack,   Ease::InOutBack, Ease::InBounce,
                         Ease::OutBounce, Ease::Flash,     Ease::InFlash,   Ease::OutFlash, Ease::InOutFlash};

TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : kAll) {
        // 4.5 is there because overshoot need not be whole: a flash count that is a fraction must
        // still land on one.
        for (float overshoot : {kDefaultOvershoot, 0.0f, 3.0f, 4.5f}) {
            EXPECT_NEAR(EaseValue(e, 0.0f, overshoot), 0.0f, 1e-6f) << NameOf(e) << " overshoot " << overshoot;
            EXPECT_NEAR(EaseValue(e, 1.0f, overshoot), 1.0f, 1e-6f) << NameOf(e) << " overshoot " << overshoot;
        }
        // Outside [0, 1] (and NaN) the curve holds its ends.
        EXPECT_NEAR(EaseValue(e, -0.5f), 0.0f, 1e-6f) << NameOf(e);
        EXPECT_NEAR(EaseValue(e, 1.5f), 1.0f, 1e-6f) << NameOf(e);
        EXPECT_NEAR(EaseValue(e, std::nanf("")), 0.0f, 1e-6f) << NameOf(e);
    }
}

// One row of the table; the fields stand in the order EaseValue takes its arguments.
struct Known {
    Ease ease;
    float t;
    float overshoot;
    float period;
    float expected;
};

TEST(TweenEase, KnownValues) {
    const float s = kDefaultOvershoot;
    // Worked rows: InExpo at 0.5 is 2^-5 = 0.03125. Flash with overshoot 3 has five phases of 0.2,
    // so 0.4 and 0.8 are its dips and 0.6 is a peak.
    const Known table[] = {
        {Ease::Linear, 0.3f, s, 0, 0.3f},
        {Ease::OutSine, 0.5f, s, 0, 0.70710678f},
        {Ease::InOutSine, 0.25f, s, 0, 0.14644661f},
        {Ease::InOutSine, 0.5f, s, 0, 0.5f},
        {Ease::InExpo, 0.5f, s, 0, 0.03125f},
        {Ease::OutExpo, 0.5f, s, 0, 0.96875f},
        {Ease::OutExpo, 0.5f, 0.05f, 0, 0.96875f},  // Expo has no extra parameter
        {Ease::InOutExpo, 0.25f, s, 0, 0.015625f},
        {Ease::InOutExpo, 0.5f, s, 0, 0.5f},
        {Ease::InOutExpo, 0.75f, s, 0, 0.984375f},
        {Ease::InBack, 0.5f, s, 0, -0.0876975f},
        {Ease::InBack, 0.5f, 0.0f, 0, 0.125f},  // overshoot 0: a cubic
        {Ease::OutBack, 0.5f, s, 0, 1.0876975f},
        {Ease::InOutBack, 0.25f, s, 0, -0.0996818f},
        {Ease::InOutBack, 0.5f, s, 0, 0.5f},
        {Ease::OutBounce, 1.0f / 2.75f, s, 0, 1.0f},
        {Ease::OutBounce, 0.5f, s, 0, 0.765625f},
        {Ease::OutBounce, 0.9f, s, 0, 0.988125f},
        {Ease::InBounce, 0.5f, s, 0, 0.234375f},
        // Flash family: the default overshoot gives one flash, a plain curve.
        {Ease::Flash, 0.5f, s, 0, 0.5f},
        {Ease::InFlash, 0.5f, s, 0, 0.25f},
        {Ease::OutFlash, 0.5f, s, 0, 0.75f},
        {Ease::InOutFlash, 0.25f, s, 0, 0.125f},
        {Ease::InOutFlash, 0.75f, s, 0, 0.875f},
        // Two flashes: up, down, up in three equal phases.
        {Ease::Flash, 1.0f / 3.0f, 2.0f, 0, 1.0f},
        {Ease::Flash, 0.5f, 2.0f, 0, 0.5f},
        {Ease::Flash, 2.0f / 3.0f, 2.0f, 0, 0.0f},
        {Ease::Flash, 5.0f / 6.0f, 2.0f, 0, 0.5f},
        // Period 1 holds dip k of n at k/n.
        {Ease::Flash, 2.0f / 3.0f, 2.0f, 1.0f, 0.5f},
        {Ease::Flash, 0.4f, 3.0f, 1.0f, 1.0f / 3.0f},
        {Ease::Flash, 0.8f, 3.0f, 1.0f, 2.0f / 3.0f},
        {Ease::Flash, 0.6f, 3.0f, 0.0f, 1.0f},
        // A period above 1 holds the dips as period 1 does, never above the end.
        {Ease::Flash, 2.0f / 3.0f, 2.0f, 2.5f, 0.5f},
        {Ease::Flash, 0.5f, 2.0f, 2.5f, 0.75f},
        {Ease::InFlash, std::sqrt(1.0f / 3.0f), 2.0f, 0, 1.0f},
    };
    // The tolerance is wider than at the ends, since expected values are rounded decimals and
    // times such as 1/3 are inexact in float.
    for (const Known& k : table)
        EXPECT_NEAR(EaseValue(k.ease, k.t, k.overshoot, k.period), k.expected, 2e-5f)
            << NameOf(k.ease) << " t=" << k.t << " overshoot=" << k.overshoot << " period=" << k.period;
}

TEST(TweenEase, MonotoneCurvesNeverGoBack) {
    // Back and Bounce are left out because they do turn back: OutBounce touches 1 at 1/2.75 and is
    // down to 0.765625 at 0.5. The Flash curves belong here only with the default overshoot, which
    // gives a single flash.
    for (Ease e : {Ease::Linear, Ease::OutSine, Ease::InOutSine, Ease::InExpo, Ease::OutExpo, Ease::InOutExpo,
                   Ease::Flash, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash}) {
        float prev = 0.0f;
        for (int i = 1; i <= 200; ++i) {
            const float v = EaseValue(e, static_cast<float>(i) / 200.0f);
            EXPECT_GE(v, prev - 1e-6f) << NameOf(e) << " at " << i;
            prev = v;
        }
    }
}

TEST(TweenEase, NamesRoundTrip) {
    for (Ease e : kAll) EXPECT_EQ(EnumFromName<Ease>(NameOf(e)), e);
    EXPECT_EQ(NameOf(kDefaultEase), "OutSine");
}

}  // namespace
}  // namespace ec
