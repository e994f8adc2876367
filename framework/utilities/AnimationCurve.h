// An authored curve: keys of (time, value) and how to go between them. Linear
// joins keys by straight lines; Smooth by cubic Hermite segments whose slopes
// are the keys' tangents (authored, or else made from the neighbours: the
// slope between the previous and the next key, flat at the two ends). Before
// the first key and after the last the curve holds their values. A curve
// without keys is 0 everywhere.
//
//   {"interpolation": "Smooth",
//    "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1, "inTangent": 0}]}
#pragma once
#include <array>
#include <optional>
#include <string_view>
#include <vector>
#include "engine/core/EnumNames.h"

namespace ec {
class Fields;
}

namespace ec::fw {

enum class CurveInterpolation : int { Linear = 0, Smooth = 1 };

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    std::optional<float> inTangent;   // slope arriving at the key
    std::optional<float> outTangent;  // slope leaving it
    void Read(Fields& f);
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::vector<CurveKey> keys, CurveInterpolation interpolation = CurveInterpolation::Smooth);
    // A straight line between two keys.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;
    const std::vector<CurveKey>& Keys() const { return keys; }

    // Keys are sorted by time after reading; two keys at the same time or a
    // value that is not a finite number fail the read.
    void Read(Fields& f);

private:
    void Sort();
    float Slope(std::size_t i, bool out) const;

    std::vector<CurveKey> keys;
    CurveInterpolation interpolation = CurveInterpolation::Smooth;
};

}  // namespace ec::fw

namespace ec {
template <> struct EnumNames<fw::CurveInterpolation> {
    static constexpr std::array<std::string_view, 2> names{"Linear", "Smooth"};
};
}  // namespace ec
