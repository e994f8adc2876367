/*
 * Turns normalised time into eased progress with no state kept between calls. EaseValue clamps t
 * first, so the helpers can rely on the range [0, 1]. The bounce curves share OutBounce, mirrored
 * for the in-variant, and the Flash family shares FlashShape, fed with differently warped time.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ec {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float OutBounce(float t) {
    // n is d squared, so the first arc reaches exactly 1 at t = 1/d; the second starts there at
    // 0.25 + 0.75 = 1, without a jump.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Flashes between start (0) and end (1): 2n-1 equal linear phases, rising on
// even phases, falling on odd ones; dip k falls to period*k/n.
float FlashShape(float t, float overshoot, float period) {
    // Bounded before the cast to int, which is undefined for NaN or huge values. The default
    // 1.70158 gives one flash, a plain linear rise.
    const float count = std::isfinite(overshoot) ? std::clamp(std::floor(overshoot), 1.0f, 1000.0f) : 1.0f;
    const int n = static_cast<int>(count);
    const int phases = 2 * n - 1;
    const float hold = std::isfinite(period) ? std::clamp(period, 0.0f, 1.0f) : 0.0f;
    const float x = t * static_cast<float>(phases);
    // At t = 1, x equals phases; the min keeps the last rising phase with u = 1, so the result is
    // 1.
    const int j = std::min(static_cast<int>(x), phases - 1);
    const float u = x - static_cast<float>(j);
    if (j % 2 == 0) {
        // With n = 3 and hold 0.5, phase 1 falls to 0.5 * 1 / 3 = 0.167 and phase 2 rises from
        // that same value.
        const float from = j == 0 ? 0.0f : hold * static_cast<float>(j / 2) / count;
        return from + (1.0f - from) * u;
    }
    const float to = hold * static_cast<float>((j + 1) / 2) / count;
    return 1.0f - (1.0f - to) * u;
}

}  // namespace

float EaseValue(Ease ease, float t, float overshoot, float period) {
    if (!(t > 0.0f)) t = 0.0f;  // also catches NaN
    if (t > 1.0f) t = 1.0f;
    const float s = overshoot;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
        // The power alone would give about 0.001 at t = 0, so the end is returned exactly.
        case Ease::InExpo: return t == 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
        case Ease::OutExpo: return t == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            if (t == 0.0f || t == 1.0f) return t;
            if (t < 0.5f) return 0.5f * std::exp2(20.0f * t - 10.0f);
            return 0.5f * (2.0f - std::exp2(-20.0f * t + 10.0f));
        case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            const float s2 = s * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
            u -= 2.0f;
            return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
        }
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::Flash: return FlashShape(t, overshoot, period);
        case Ease::InFlash: return FlashShape(t * t, overshoot, period);
        case Ease::OutFlash: {
            const float u = 1.0f - t;
            return FlashShape(1.0f - u * u, overshoot, period);
        }
        case Ease::InOutFlash: {
            const float w = t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
            return FlashShape(w, overshoot, period);
        }
    }
    // Reached only by a value outside the enum, which then eases linearly.
    return t;
}

}  // namespace ec
