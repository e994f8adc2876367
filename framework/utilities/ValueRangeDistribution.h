// A value shaped by a curve within a range, with random jitter: the curve maps
// a position to a factor (normally 0 to 1) that places the value between the
// range's minimum (x) and maximum (y); up to randomRange is added either way,
// and the result is kept inside the range.
//
//   {"valueRange": [1, 5], "randomRange": 0.5,
//    "valueDistribution": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}}
#pragma once
#include <glm/glm.hpp>
#include "framework/utilities/AnimationCurve.h"

namespace ec {
class Fields;
}

namespace ec::fw {

struct ValueRangeDistribution {
    glm::vec2 valueRange{0.0f, 1.0f};
    AnimationCurve valueDistribution = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float randomRange = 0.0f;

    // Always within the range, whatever the curve gives and however large the
    // jitter (a range authored maximum first is taken the other way round).
    float Evaluate(float position) const;
    void Read(Fields& f);
};

}  // namespace ec::fw
