#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include "engine/tween/PunchShake.h"

namespace ec::tween_shapes {
namespace {

TEST(TweenShapes, SwingCountFollowsVibratoAndDuration) {
    EXPECT_EQ(SwingCount(10, 0.4f), 4);
    EXPECT_EQ(SwingCount(3, 0.2f), 2);  // never fewer than two
    EXPECT_EQ(SwingCount(10, 1.3f), 13);
    EXPECT_EQ(SwingCount(0, 5.0f), 2);
    EXPECT_EQ(SwingCount(-3, 1.0f), 2);
}

TEST(TweenShapes, PunchEndsAtRestAndDecays) {
    const glm::vec3 punch(0, 2, 0);
    EXPECT_EQ(PunchOffset(punch, 0.0f, 4, 1.0f), glm::vec3(0));
    EXPECT_NEAR(PunchOffset(punch, 1.0f, 4, 1.0f).y, 0.0f, 1e-6f);
    // Peaks of the half-swings: +1, -3/4, +1/2, -1/4 of the punch.
    const float peaks[] = {2.0f, -1.5f, 1.0f, -0.5f};
    for (int j = 0; j < 4; ++j)
        EXPECT_NEAR(PunchOffset(punch, (j + 0.5f) / 4.0f, 4, 1.0f).y, peaks[j], 1e-5f) << j;
    EXPECT_NEAR(PunchOffset(punch, 1.5f / 4.0f, 4, 0.5f).y, -0.75f, 1e-5f);  // elasticity halves the back swings
    EXPECT_EQ(PunchOffset(punch, 2.0f, 4, 1.0f), glm::vec3(0));             // past the end: at rest
}

TEST(TweenShapes, ShakePointsAlternateWithinStrength) {
    const glm::vec3 strength(0.5f, 0.5f, 0.5f);
    const int n = 12;
    for (std::uint32_t seed : {1u, 77u, 123456u}) {
        EXPECT_EQ(ShakePoint(strength, 0, n, 90, true, seed), glm::vec3(0));
        EXPECT_EQ(ShakePoint(strength, n, n, 90, true, seed), glm::vec3(0));
        for (int k = 1; k < n; ++k) {
            const glm::vec3 p = ShakePoint(strength, k, n, 90, true, seed);
            // Uniform strength: the point sits on the faded sphere.
            EXPECT_NEAR(glm::length(p), 0.5f * (n - k) / n, 1e-5f);
            const glm::vec3 q = ShakePoint(strength, k, n, 90, false, seed);
            EXPECT_NEAR(glm::length(q), 0.5f, 1e-5f);
        }
        // No randomness: a straight back-and-forth along one axis.
        const glm::vec3 first = glm::normalize(ShakePoint(strength, 1, n, 0, false, seed));
        for (int k = 2; k < n; ++k) {
            const glm::vec3 d = glm::normalize(ShakePoint(strength, k, n, 0, false, seed));
            EXPECT_NEAR(glm::dot(d, first), k % 2 == 1 ? 1.0f : -1.0f, 1e-5f);
        }
    }
    // The same seed gives the same shake; another seed another.
    EXPECT_EQ(ShakeOffset(strength, 0.37f, n, 90, true, 5), ShakeOffset(strength, 0.37f, n, 90, true, 5));
    EXPECT_NE(ShakeOffset(strength, 0.37f, n, 90, true, 5), ShakeOffset(strength, 0.37f, n, 90, true, 6));
    EXPECT_EQ(ShakeOffset(strength, 1.0f, n, 90, true, 5), glm::vec3(0));
}

TEST(TweenShapes, OneAxisStrengthShakesOnThatAxisOnly) {
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        const glm::vec3 p = ShakePoint({0, 0, 10}, 1, 13, 90, false, seed);
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_LE(std::abs(p.z), 10.0f);
    }
}

}  // namespace
}  // namespace ec::tween_shapes
