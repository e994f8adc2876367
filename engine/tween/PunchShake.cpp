/*
 * Computes the displacement that a punch or shake adds at a given progress. Both split progress
 * into equal steps and take the step index and the fraction within it. A punch shapes a damped
 * sine from these, while a shake blends two neighbouring points that ShakePoint rebuilds on
 * demand.
 */
#include "engine/tween/PunchShake.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ec::tween_shapes {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// "lowbias32" integer hash: good avalanche, no state.
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Uniform [0, 1) for (seed, point, lane).
float Uniform(std::uint32_t seed, std::uint32_t k, std::uint32_t lane) {
    // Four keys per point keep the lanes apart: point 0 lane 1 is key 1, point 1 lane 0 is key 4.
    const std::uint32_t h = Hash(seed ^ Hash(k * 4U + lane + 0x9e3779b9U));
    // The 24 bits kept fit a float exactly, so the result cannot round up to 1.
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

glm::vec3 UnitVector(float a, float b) {
    // Uniform z gives directions spread evenly over the sphere, not crowded at the poles.
    const float z = 1.0f - 2.0f * a;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const float phi = 2.0f * kPi * b;
    return {r * std::cos(phi), r * std::sin(phi), z};
}

float Clamp01(float p) { return std::isfinite(p) ? std::clamp(p, 0.0f, 1.0f) : 0.0f; }

}  // namespace

int SwingCount(int vibrato, float duration) {
    const float n = static_cast<float>(vibrato) * duration;
    // The negated test also catches NaN. Vibrato 10 gives 5 over 0.5 seconds, but 2 over 0.1.
    if (!(n >= 2.0f)) return 2;
    return static_cast<int>(std::min(n, 10000.0f));
}

glm::vec3 PunchOffset(const glm::vec3& punch, float p, int halfSwings, float elasticity) {
    p = Clamp01(p);
    const int n = std::max(1, halfSwings);
    const float x = p * static_cast<float>(n);
    const int j = std::min(static_cast<int>(x), n - 1);
    // With n = 4 the swings peak at 1, 0.75, 0.5 and 0.25 of the punch.
    const float amplitude = static_cast<float>(n - j) / static_cast<float>(n);
    float wave = std::sin(kPi * x);
    if (j % 2 == 1) wave = -std::abs(wave) * std::clamp(elasticity, 0.0f, 1.0f);
    else wave = std::abs(wave);
    // The float sine of a multiple of pi is not exactly zero, so the end is forced to rest.
    if (p >= 1.0f) wave = 0.0f;
    return punch * (amplitude * wave);
}

glm::vec3 ShakePoint(const glm::vec3& strength, int k, int segments, float randomness, bool fadeOut,
                     std::uint32_t seed) {
    const int n = std::max(1, segments);
    if (k <= 0 || k >= n) return glm::vec3(0.0f);
    // Base axis: random, leaning toward the axes with strength so that a one-axis
    // shake swings along that axis.
    const glm::vec3 u0 = UnitVector(Uniform(seed, 0, 0), Uniform(seed, 0, 1));
    // The axis draws on point 0, which the early return keeps free. Strength (1, 0, 0) leaves only
    // x.
    glm::vec3 base = glm::abs(strength) * u0;
    const float len = glm::length(base);
    // Zero strength would divide by zero here.
    base = len > 1e-6f ? base / len : u0;

    // A direction within the cone of half-angle `randomness` around the base.
    const float alpha = glm::radians(std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 90.0f);
    const auto uk = static_cast<std::uint32_t>(k);
    // Uniform in the cosine, so directions cover the cone's cap evenly.
    const float cosTheta = 1.0f - Uniform(seed, uk, 0) * (1.0f - std::cos(alpha));
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = 2.0f * kPi * Uniform(seed, uk, 1);
    // A helper nearly parallel to the base would make the cross product too short to normalise.
    const glm::vec3 helper = std::abs(base.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    const glm::vec3 t1 = glm::normalize(glm::cross(base, helper));
    const glm::vec3 t2 = glm::cross(base, t1);
    glm::vec3 d = base * cosTheta + (t1 * std::cos(phi) + t2 * std::sin(phi)) * sinTheta;
    if (k % 2 == 0) d = -d;

    const float fade = fadeOut ? static_cast<float>(n - k) / static_cast<float>(n) : 1.0f;
    return strength * d * fade;
}

glm::vec3 ShakeOffset(const glm::vec3& strength, float p, int segments, float randomness, bool fadeOut,
                      std::uint32_t seed) {
    p = Clamp01(p);
    const int n = std::max(1, segments);
    const float x = p * static_cast<float>(n);
    // At p = 1 this stays on the last segment with u = 1, landing on the zero end point.
    const int k = std::min(static_cast<int>(x), n - 1);
    const float u = x - static_cast<float>(k);
    const glm::vec3 a = ShakePoint(strength, k, n, randomness, fadeOut, seed);
    const glm::vec3 b = ShakePoint(strength, k + 1, n, randomness, fadeOut, seed);
    return a + (b - a) * u;
}

}  // namespace ec::tween_shapes
