// The instruments' own shapes, registered with the mesh factory so that the
// instrument templates can name them.
//
//   BottleBrush  an ear brush's head along y, centred: a wire core with rings of
//                radial bristles, shorter towards both ends: height (length),
//                radius (bristle reach), thickness (a bristle's width at the
//                core), rings (rings of bristles), segments (bristles a ring)
//   CurvedRod    a round rod starting at the origin along +z that curves towards
//                +y, ending in a small ball: radius (of the curve), thickness
//                (the rod's), bend (degrees of curve), segments (around), rings
//                (along the curve)
//   LaserHandpiece  a laser handpiece's shell along y, its nose at the origin
//                and its back at -height: a rounded back where the fibre cable
//                leaves, a slim body, a waist for the grip sleeve, a neck and a
//                tapered nose: height (length), radius (the body's), segments
//   LaserGrip    the ridged sleeve over the handpiece's waist, along y and
//                centred: height (length), radius (the ridges' crests), rings
//                (ridges), segments
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>
#include <glm/glm.hpp>
#include "engine/render/MeshFactory.h"

namespace ec::game {
namespace {

constexpr float kPi = 3.14159265f;

std::uint32_t Add(MeshData& m, glm::vec3 p, glm::vec3 n) {
    m.positions.push_back(p);
    m.normals.push_back(glm::normalize(n));
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

void Tri(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }

// A ring tube along `spine` with radius `radius(i)`, sides `seg`; frames from `ref`.
void Tube(MeshData& m, const std::vector<glm::vec3>& spine, int seg, float radius, glm::vec3 ref) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    const int n = static_cast<int>(spine.size());
    for (int r = 0; r < n; ++r) {
        const glm::vec3 along = glm::normalize(spine[std::min(r + 1, n - 1)] - spine[std::max(r - 1, 0)]);
        const glm::vec3 side = glm::normalize(glm::cross(along, ref));
        const glm::vec3 up = glm::cross(side, along);
        for (int s = 0; s < seg; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(seg);
            const glm::vec3 d = side * std::cos(a) + up * std::sin(a);
            Add(m, spine[r] + d * radius, d);
        }
    }
    for (int r = 0; r + 1 < n; ++r)
        for (int s = 0; s < seg; ++s) {
            const std::uint32_t a = base + static_cast<std::uint32_t>(r * seg + s);
            const std::uint32_t b = base + static_cast<std::uint32_t>(r * seg + (s + 1) % seg);
            Tri(m, a, b + seg, b);
            Tri(m, a, a + seg, b + seg);
        }
}

void Ball(MeshData& m, glm::vec3 centre, float radius, int seg) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    const int rings = std::max(3, seg / 2);
    for (int r = 0; r <= rings; ++r) {
        const float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s < seg; ++s) {
            const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(seg);
            const glm::vec3 n{std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi)};
            Add(m, centre + n * radius, n);
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < seg; ++s) {
            const std::uint32_t a = base + static_cast<std::uint32_t>(r * seg + s);
            const std::uint32_t b = base + static_cast<std::uint32_t>(r * seg + (s + 1) % seg);
            Tri(m, a, b + seg, b);
            Tri(m, a, a + seg, b + seg);
        }
}

// A four-sided bristle from `root` along `out`, `w` wide at the root, tapering.
void Bristle(MeshData& m, glm::vec3 root, glm::vec3 out, glm::vec3 along, float length, float w) {
    const glm::vec3 side = glm::normalize(glm::cross(out, along));
    const glm::vec3 tip = root + out * length;
    const float hw = w * 0.5f, tw = w * 0.2f;
    const glm::vec3 c[4] = {side, along, -side, -along};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 u = c[i], v = c[(i + 1) % 4];
        const glm::vec3 n = glm::normalize(u + v);
        const std::uint32_t a = Add(m, root + (u + v) * hw * 0.7f, n), b = Add(m, root + (v + c[(i + 2) % 4]) * hw * 0.7f, n);
        const std::uint32_t d = Add(m, tip + (u + v) * tw * 0.7f, n + out), e = Add(m, tip + (v + c[(i + 2) % 4]) * tw * 0.7f, n + out);
        // Wound so that the face looks away from the bristle's middle.
        const glm::vec3 mid = (m.positions[a] + m.positions[b] + m.positions[d]) / 3.0f - (root + tip) * 0.5f;
        if (glm::dot(glm::cross(m.positions[b] - m.positions[a], m.positions[d] - m.positions[a]), mid) > 0.0f) {
            Tri(m, a, b, d);
            Tri(m, b, e, d);
        } else {
            Tri(m, a, d, b);
            Tri(m, b, d, e);
        }
    }
}

std::shared_ptr<MeshData> MakeBottleBrush(const MeshParams& p) {
    auto m = std::make_shared<MeshData>();
    const float length = p.height > 0.0f ? p.height : 0.24f;
    const float reach = p.radius > 0.0f ? p.radius : 0.07f;
    const float width = std::max(p.thickness, 0.002f);
    const int rings = std::clamp(p.rings, 2, 32), per = std::clamp(p.segments, 3, 32);
    const glm::vec3 along{0.0f, 1.0f, 0.0f};
    Tube(*m, {glm::vec3(0, -length * 0.5f, 0), glm::vec3(0, length * 0.5f, 0)}, 6, width * 0.8f, glm::vec3(0, 0, 1));
    for (int r = 0; r < rings; ++r) {
        const float t = (static_cast<float>(r) + 0.5f) / static_cast<float>(rings);
        const float y = -length * 0.5f + length * t;
        // Rounded ends: bristles shorter towards the tip and the back.
        const float shape = std::sqrt(std::max(0.05f, 1.0f - std::pow(2.0f * t - 1.0f, 4.0f)));
        for (int s = 0; s < per; ++s) {
            // Each ring turned half a step on the last: the bristles interleave like a twisted wire's.
            const float a = 2.0f * kPi * (static_cast<float>(s) + 0.5f * static_cast<float>(r % 2)) / static_cast<float>(per);
            const glm::vec3 out{std::cos(a), 0.0f, std::sin(a)};
            Bristle(*m, glm::vec3(0, y, 0), out, along, reach * shape, width);
        }
    }
    return m;
}

std::shared_ptr<MeshData> MakeCurvedRod(const MeshParams& p) {
    auto m = std::make_shared<MeshData>();
    const float curve = p.radius > 0.0f ? p.radius : 0.05f;
    const float rod = p.thickness > 0.0f ? p.thickness : 0.012f;
    const float bend = glm::radians(std::clamp(p.bend, 1.0f, 270.0f));
    const int seg = std::clamp(p.segments, 3, 32), rings = std::clamp(p.rings, 2, 64);
    std::vector<glm::vec3> spine;
    for (int r = 0; r <= rings; ++r) {
        const float a = bend * static_cast<float>(r) / static_cast<float>(rings);
        spine.push_back({0.0f, curve * (1.0f - std::cos(a)), curve * std::sin(a)});
    }
    Tube(*m, spine, seg, rod, glm::vec3(1, 0, 0));
    Ball(*m, spine.back(), rod * 1.5f, seg);
    Ball(*m, spine.front(), rod, seg);  // closes the start where it meets the shaft
    return m;
}

// A surface of revolution about y through [radius, y] points, bottom to top.
std::shared_ptr<MeshData> Turned(std::vector<glm::vec2> outline, int segments) {
    MeshParams lathe;
    lathe.shape = "lathe";
    lathe.outline = std::move(outline);
    lathe.segments = std::clamp(segments, 8, 64);
    return MeshFactory::Make(lathe);
}

// Places along the shell, as fractions of its length from the nose.
constexpr float kGripFrom = 0.22f, kGripTo = 0.46f;

std::shared_ptr<MeshData> MakeLaserHandpiece(const MeshParams& p) {
    const float length = p.height > 0.0f ? p.height : 1.3f;
    const float r = p.radius > 0.0f ? p.radius : 0.026f;
    const float back = -length;
    // Smooth where it bends gently, a crease where the nose meets the neck.
    std::vector<glm::vec2> o{
        {0.0f, back},
        {0.35f * r, back + 0.004f},
        {0.7f * r, back + 0.016f},
        {0.9f * r, back + 0.04f},
        {r, back + 0.1f},
        {r, -length * kGripTo - 0.02f},
        {0.86f * r, -length * kGripTo},  // the waist under the grip sleeve
        {0.86f * r, -length * kGripFrom},
        {0.95f * r, -length * kGripFrom + 0.02f},
        {0.95f * r, -0.2f},
        {0.8f * r, -0.15f},
        {0.8f * r, -0.15f},
        {0.62f * r, -0.12f},
        {0.25f * r, -0.015f},
        {0.18f * r, 0.0f},
        {0.18f * r, 0.0f},
        {0.0f, 0.0f},
    };
    return Turned(std::move(o), p.segments);
}

std::shared_ptr<MeshData> MakeLaserGrip(const MeshParams& p) {
    const float length = p.height > 0.0f ? p.height : 0.3f;
    const float crest = p.radius > 0.0f ? p.radius : 0.029f;
    const int ridges = std::clamp(p.rings, 1, 24);
    std::vector<glm::vec2> o{{0.0f, -length * 0.5f}, {crest * 0.9f, -length * 0.5f}, {crest * 0.9f, -length * 0.5f}};
    // Each ridge a rounded crest between two shallow grooves.
    const int steps = 4;
    for (int i = 0; i < ridges * steps; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(ridges * steps);
        const float wave = 0.5f - 0.5f * std::cos(2.0f * kPi * t * static_cast<float>(ridges));
        o.push_back({crest * (0.9f + 0.1f * wave), -length * 0.5f + length * t});
    }
    o.push_back({crest * 0.9f, length * 0.5f});
    o.push_back({crest * 0.9f, length * 0.5f});
    o.push_back({0.0f, length * 0.5f});
    return Turned(std::move(o), p.segments);
}

[[maybe_unused]] const bool registered = [] {
    MeshFactory::Register("BottleBrush", &MakeBottleBrush);
    MeshFactory::Register("CurvedRod", &MakeCurvedRod);
    MeshFactory::Register("LaserHandpiece", &MakeLaserHandpiece);
    MeshFactory::Register("LaserGrip", &MakeLaserGrip);
    return true;
}();

}  // namespace
}  // namespace ec::game
