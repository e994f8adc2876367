/*
 * Checks AnimationCurve and the ValueRangeDistribution that uses it to turn an input into a value.
 * The curve gives a factor, the factor is mapped onto valueRange, randomRange adds a spread, and
 * the result is held inside the range. The curves are built in code or read from JSON assets
 * through Resources::Load.
 */
#include <gtest/gtest.h>
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "framework/utilities/ValueRangeDistribution.h"
#include "tests/support/EngineFixture.h"

namespace ec::fw {
namespace {

using Curves = test::EngineFixture;

TEST_F(Curves, LinearAndSmoothKeysHoldTheEnds) {
    const AnimationCurve line({{0, 0}, {1, 10}, {2, 0}}, CurveInterpolation::Linear);
    EXPECT_FLOAT_EQ(line.Evaluate(0.25f), 2.5f);
    EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 5.0f);
    // Outside the keys the curve holds its end values; it neither extrapolates nor wraps.
    EXPECT_FLOAT_EQ(line.Evaluate(-3), 0.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(9), 0.0f);

    // Flat ends: an ease in and out that passes through the middle.
    const AnimationCurve smooth({{0, 0}, {1, 1}});
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    EXPECT_LT(smooth.Evaluate(0.1f), 0.1f);
    EXPECT_GT(smooth.Evaluate(0.9f), 0.9f);
    // Authored tangents: slope 1 at both ends is the straight line.
    const AnimationCurve straight({{0, 0, 1.0f, 1.0f}, {1, 1, 1.0f, 1.0f}});
    EXPECT_NEAR(straight.Evaluate(0.3f), 0.3f, 1e-6f);
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
}

TEST_F(Curves, ReadFromJsonSortedAndChecked) {
    // The key at time 1 is written before the key at time 0. Once sorted, the curve is a straight
    // 0 to 1, so 0.5 gives 2 + 0.5 * (4 - 2) = 3.
    WriteAsset("Curve", {{"valueRange", {2, 4}},
                         {"randomRange", 0},
                         {"valueDistribution",
                          {{"interpolation", "Linear"}, {"keys", {{{"time", 1}, {"value", 1}}, {{"time", 0}, {"value", 0}}}}}}});
    auto d = Resources::Load<ValueRangeDistribution>("Curve");
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->Evaluate(0.5f), 3.0f);
    EXPECT_FLOAT_EQ(d->Evaluate(1.0f), 4.0f);

    // Two keys at the same time leave the curve without a single value there, so the load returns
    // null and logs one error.
    WriteAsset("Twice", {{"valueDistribution", {{"keys", {{{"time", 1}, {"value", 1}}, {{"time", 1}, {"value", 0}}}}}}});
    EXPECT_EQ(Resources::Load<ValueRangeDistribution>("Twice"), nullptr);
    EXPECT_EQ(log::Count(log::Level::Error), 1);
}

TEST_F(Curves, EvaluateNeverLeavesTheRange) {
    ValueRangeDistribution d;
    d.valueRange = {1, 5};
    d.randomRange = 100;  // far wider than the range
    d.valueDistribution = AnimationCurve({{0, -2}, {1, 3}}, CurveInterpolation::Linear);  // factors outside 0..1
    bool low = false, high = false;
    for (int i = 0; i <= 400; ++i) {
        const float v = d.Evaluate(static_cast<float>(i % 11) / 10.0f);
        ASSERT_GE(v, 1.0f);
        ASSERT_LE(v, 5.0f);
        // Exact comparison works here because a value outside the range is replaced by the bound
        // itself.
        low |= v == 1.0f;
        high |= v == 5.0f;
    }
    EXPECT_TRUE(low && high);

    // With the ends reversed the limits must still be 1 and 5, so the smaller end has to be taken
    // as the lower one.
    d.valueRange = {5, 1};  // authored the other way round
    d.randomRange = 0;
    EXPECT_FLOAT_EQ(d.Evaluate(0.5f), 3.0f);  // 5 + 0.5 (1 - 5)
    EXPECT_FLOAT_EQ(d.Evaluate(0.0f), 5.0f);  // 5 + (-2)(1 - 5) = 13, kept at the top
    const float mid = ValueRangeDistribution{{0, 10}, AnimationCurve::Linear(0, 0, 1, 1), 0}.Evaluate(0.3f);
    EXPECT_FLOAT_EQ(mid, 3.0f);
}

}  // namespace
}  // namespace ec::fw
