// The one seeded uniform random source of a run. The same seed and the same
// input give the same run.
#pragma once
#include <cstdint>
#include <random>
#include <glm/glm.hpp>

namespace ec {

class Random {
public:
    // A run's seed when none is given: headless runs and tests repeat.
    static constexpr std::uint32_t kDefaultSeed = 20261223u;

    static void Seed(std::uint32_t seed);
    // Uniform float in [0, 1].
    static float Value();
    // Uniform float in [min, max].
    static float Range(float min, float max);
    // Uniform int in [min, max) (max exclusive); min when the range is empty.
    static int Range(int min, int max);
    static glm::vec3 InsideUnitSphere();
    static glm::vec2 InsideUnitCircle();
    static std::mt19937& Engine();
};

}  // namespace ec
