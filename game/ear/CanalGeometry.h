// Canal coordinates: how the bot, the reach marks and the level rules think of
// places in the ear. The canal runs along the
// world z axis; a point on or near its wall is an angle about that axis in
// degrees (the same number as an instrument's Euler z: 0 straight up, 90 at
// −x, 180 down, −90 at +x) and a depth along z. Instruments only ever turn
// about z and move along z, so steering is a walk in (angle, depth).
//
#pragma once
#include <cmath>
#include <optional>
#include <glm/glm.hpp>

namespace ec::game {

struct CanalPoint {
    float angle = 0.0f;  // degrees in (−180, 180]
    float depth = 0.0f;
};

// The angle in (−180, 180].
inline float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a <= -180.0f) a += 360.0f;
    if (a > 180.0f) a -= 360.0f;
    return a;
}

// The shortest signed turn from `from` to `to`.
inline float TurnBetween(float from, float to) { return WrapDegrees(to - from); }

inline CanalPoint ToCanal(const glm::vec3& p) {
    return {WrapDegrees(glm::degrees(std::atan2(-p.x, p.y))), p.z};
}

inline glm::vec3 FromCanal(CanalPoint c, float radius) {
    const float a = glm::radians(c.angle);
    return {-radius * std::sin(a), radius * std::cos(a), c.depth};
}

// Where a ray meets the cylinder of `radius` about the z axis, taking the far
// meeting (the wall as seen from inside); false when it misses or lies behind.
// The ray parameter of the far meeting with that cylinder; none when the ray
// runs along the axis or misses it.
inline std::optional<float> FarCylinderMeeting(const glm::vec3& origin, const glm::vec3& dir, float radius) {
    const float a = dir.x * dir.x + dir.y * dir.y;
    if (a < 1e-9f) return std::nullopt;
    const float b = 2.0f * (origin.x * dir.x + origin.y * dir.y);
    const float c = origin.x * origin.x + origin.y * origin.y - radius * radius;
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f) return std::nullopt;
    return (-b + std::sqrt(disc)) / (2.0f * a);
}

inline bool MeetCylinder(const glm::vec3& origin, const glm::vec3& dir, float radius, glm::vec3& out) {
    const auto t = FarCylinderMeeting(origin, dir, radius);
    if (!t || *t <= 0.0f) return false;
    out = origin + dir * *t;
    return true;
}

}  // namespace ec::game
