/*
 * Evaluates a value over time from a list of keys, either in straight lines or as smooth cubic
 * pieces. Both the constructor and Read sort the keys, and Evaluate depends on that order for its
 * binary search. Slope supplies the tangents for the cubic case.
 */
#include "framework/utilities/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include "engine/scene/Fields.h"

namespace ec::fw {

void CurveKey::Read(Fields& f) {
    f.Required("time", time);
    f.Required("value", value);
    // An absent tangent stays unset, which tells Slope to derive one; an authored 0 is different
    // and means flat.
    if (f.Has("inTangent")) {
        float t = 0.0f;
        f("inTangent", t);
        inTangent = t;
    }
    if (f.Has("outTangent")) {
        float t = 0.0f;
        f("outTangent", t);
        outTangent = t;
    }
}

AnimationCurve::AnimationCurve(std::vector<CurveKey> k, CurveInterpolation interp)
    : keys(std::move(k)), interpolation(interp) {
    Sort();
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({CurveKey{timeStart, valueStart}, CurveKey{timeEnd, valueEnd}}, CurveInterpolation::Linear);
}

void AnimationCurve::Sort() {
    std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

void AnimationCurve::Read(Fields& f) {
    f("interpolation", interpolation);
    f("keys", keys);
    // Must precede the sort: a NaN time would break the ordering that the sort requires.
    for (const CurveKey& k : keys)
        if (!std::isfinite(k.time) || !std::isfinite(k.value)) f.Fail("keys", "should hold finite numbers");
    Sort();
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (keys[i].time == keys[i - 1].time) f.Fail("keys", "should not hold two keys at the same time");
}

// The slope at key i: the authored tangent, else the neighbours' slope.
float AnimationCurve::Slope(std::size_t i, bool out) const {
    const CurveKey& k = keys[i];
    if (out && k.outTangent) return *k.outTangent;
    if (!out && k.inTangent) return *k.inTangent;
    // An end key has just one neighbour or none, so without an authored tangent the curve is flat
    // there.
    if (i == 0 || i + 1 == keys.size()) return 0.0f;
    const CurveKey& a = keys[i - 1];
    const CurveKey& b = keys[i + 1];
    // For neighbours at (0, 0) and (4, 2) the slope is 0.5, wherever the key between them lies.
    return (b.value - a.value) / (b.time - a.time);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    // Written as a negation so that a NaN time also returns here and never reaches the search.
    if (!(time > keys.front().time)) return keys.front().value;
    if (!(time < keys.back().time)) return keys.back().value;
    // Time now lies strictly between the first and last key, so the search finds a later key that
    // has one before it, and the span is above zero.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const CurveKey& k) { return t < k.time; });
    const std::size_t i1 = static_cast<std::size_t>(next - keys.begin());
    const std::size_t i0 = i1 - 1;
    const CurveKey& a = keys[i0];
    const CurveKey& b = keys[i1];
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    if (interpolation == CurveInterpolation::Linear) return a.value + (b.value - a.value) * s;
    // Cubic Hermite with slopes scaled to the segment.
    const float m0 = Slope(i0, true) * span;
    const float m1 = Slope(i1, false) * span;
    const float s2 = s * s, s3 = s2 * s;
    // The slopes are per unit of time while s runs from 0 to 1, hence their scaling by span. With
    // keys (0, 0) and (2, 10) and flat tangents, time 0.5 gives s = 0.25 and a result of 1.5625,
    // where linear gives 2.5.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * m1;
}

}  // namespace ec::fw
