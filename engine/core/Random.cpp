/*
 * Draws from one engine kept in the run state, so each draw shifts the values that later calls
 * get.
 */
#include "engine/core/Random.h"

#include "engine/core/RunState.h"

namespace ec {
namespace {
struct RandomState {
    std::mt19937 engine{Random::kDefaultSeed};
};
}  // namespace

std::mt19937& Random::Engine() { return RunState::Get<RandomState>().engine; }
void Random::Seed(std::uint32_t seed) { Engine().seed(seed); }

float Random::Value() {
    // 24 random bits give every float step in [0, 1] with 1 included.
    const std::uint32_t bits = Engine()() >> 8;
    // A float holds 16777215 exactly, so the largest draw divides to exactly 1.
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes its upper end, hence max - 1: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(Engine());
}

glm::vec3 Random::InsideUnitSphere() {
    // Points outside the sphere are drawn again, which keeps the spread even but makes the number
    // of draws vary.
    for (;;) {
        glm::vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        glm::vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace ec
