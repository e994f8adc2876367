/*
 * Turns a position into a value by way of the curve, with jitter added before the clamp.
 */
#include "framework/utilities/ValueRangeDistribution.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Random.h"
#include "engine/scene/Fields.h"

namespace ec::fw {

float ValueRangeDistribution::Evaluate(float position) const {
    const float min = valueRange.x;
    const float max = valueRange.y;
    const float t = valueDistribution.Evaluate(position);
    const float jitter = std::abs(randomRange);
    const float r = Random::Range(-jitter, jitter);
    const float v = min + t * (max - min) + r;
    // std::clamp needs ordered bounds: a range of (5, 1) gives lo 1 and hi 5.
    const float lo = std::min(min, max), hi = std::max(min, max);
    // Comparisons with NaN are false, so clamp would pass it through.
    if (std::isnan(v)) return lo;
    return std::clamp(v, lo, hi);
}

void ValueRangeDistribution::Read(Fields& f) {
    f("valueRange", valueRange);
    f("valueDistribution", valueDistribution);
    f("randomRange", randomRange);
}

}  // namespace ec::fw
