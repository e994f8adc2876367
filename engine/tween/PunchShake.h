// The offset curves of punch and shake tweens, as pure functions of the eased
// progress p in [0, 1]. Both start and end at a zero offset. Formulas in
// docs/tweens.md. A shake's random points come from a per-tween seed through a
// counter-based hash, so a shake is the same every time it is evaluated at the
// same p (yoyo and restart loops replay it) and costs no storage.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>

namespace ec::tween_shapes {

// Half-swings of a punch, segments of a shake: max(2, int(vibrato * duration)).
int SwingCount(int vibrato, float duration);

// Damped oscillation along `punch`: half-swing j of n has amplitude (n-j)/n;
// backward half-swings are scaled by elasticity (clamped to [0, 1]).
glm::vec3 PunchOffset(const glm::vec3& punch, float p, int halfSwings, float elasticity);

// Piecewise-linear path through n-1 random points between zero ends; point k
// lies within `randomness` degrees of +/- a base axis (alternating sign),
// scaled per axis by strength and, with fadeOut, by (n-k)/n.
glm::vec3 ShakeOffset(const glm::vec3& strength, float p, int segments, float randomness, bool fadeOut,
                      std::uint32_t seed);

// The k-th point of a shake (k in [0, n]; 0 and n are zero).
glm::vec3 ShakePoint(const glm::vec3& strength, int k, int segments, float randomness, bool fadeOut,
                     std::uint32_t seed);

}  // namespace ec::tween_shapes
