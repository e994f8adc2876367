/*
 * Reads keyframed tracks and clips and gives a track's value at a time. Reading enforces rising
 * key times, which Sample's binary search depends on.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include "engine/scene/Fields.h"

namespace ec {

void AnimationTrack::Read(Fields& f) {
    f("path", path);
    f("property", property);
    f("interpolation", interpolation);
    f.Required("keys", keys);
    if (keys.empty()) f.Fail("keys", "should hold at least one key");
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (keys[i].x < keys[i - 1].x) f.Fail("keys", "should be in rising order of time");
    if (keys.front().x < 0.0f) f.Fail("keys", "should not start before time 0");
}

glm::vec3 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return glm::vec3(0.0f);
    if (time <= keys.front().x) return glm::vec3(keys.front().y, keys.front().z, keys.front().w);
    if (time >= keys.back().x) return glm::vec3(keys.back().y, keys.back().z, keys.back().w);
    // Finds the first key later than time; the two returns above ensure it has a neighbour before
    // it. Between keys at 1 and 3, time 1.5 gives u = 0.25, which Smooth eases to 0.0625 * 2.5 =
    // 0.15625. Of two keys at the same time the later one starts the next stretch, which makes a
    // jump.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const glm::vec4& k) { return t < k.x; });
    const glm::vec4& b = *next;
    const glm::vec4& a = *(next - 1);
    const float span = b.x - a.x;
    float u = span > 0.0f ? (time - a.x) / span : 1.0f;
    if (interpolation == KeyInterpolation::Smooth) u = u * u * (3.0f - 2.0f * u);
    return glm::mix(glm::vec3(a.y, a.z, a.w), glm::vec3(b.y, b.z, b.w), u);
}

void AnimationClip::Read(Fields& f) {
    f("length", length);
    f("loop", loop);
    f("endEvent", endEvent);
    f("tracks", tracks);
    if (length < 0.0f) f.Fail("length", "should not be negative");
    if (!f.Has("length"))
        for (const auto& t : tracks) length = std::max(length, t.EndTime());
}

}  // namespace ec
