// The ear elements' own shapes, registered with the mesh factory so that the
// element templates can name them. Each is deterministic (the same numbers
// give the same mesh, shared by every element of a kind) and small (tens to a
// few hundred triangles): many of them are drawn at once.
//
//   Flake   a dry, irregular, slightly curled chip lying in the xz plane, top
//           facing +y: radius, thickness, segments (outline points), noise
//           (how ragged the outline is, 0..0.9), bend (degrees the rim curls up)
//   Blob    a lumpy drop standing on the xz plane, growing along +y: radius,
//           size (stretch per axis), segments, rings, noise (lumpiness 0..0.9)
//   Strand  a hair from its root (a bulb at y = -height/2) to a fine tip at
//           +height/2, curving towards +z: radius (at the root), thickness (the
//           bulb's radius), height, segments (around), rings (along), bend (degrees)
//   Splat   a flat star-shaped blot in the xz plane facing +y: radius,
//           segments (points), noise (how deep the points are, 0..0.9)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <glm/glm.hpp>
#include "engine/render/MeshFactory.h"

namespace ec::game {
namespace {

constexpr float kPi = 3.14159265f;

// A steady pseudo-random number in -1..1 for an index and a salt.
float Wobble(int i, int salt) {
    const float h = std::sin(static_cast<float>(i) * 12.9898f + static_cast<float>(salt) * 78.233f) * 43758.5453f;
    return 2.0f * (h - std::floor(h)) - 1.0f;
}

std::uint32_t Add(MeshData& m, glm::vec3 p, glm::vec3 n) {
    m.positions.push_back(p);
    m.normals.push_back(glm::normalize(n));
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

void Tri(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }

int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }

// An outline of `n` points about the y axis with ragged radii.
std::vector<glm::vec2> Outline(int n, float radius, float noise, int salt) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * kPi * (static_cast<float>(i) + 0.3f * Wobble(i, salt + 1)) / static_cast<float>(n);
        const float r = radius * (1.0f - noise * 0.5f * (1.0f + Wobble(i, salt)));
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

std::shared_ptr<MeshData> MakeFlake(const MeshParams& p) {
    auto m = std::make_shared<MeshData>();
    const int n = Clamp(p.segments, 5, 64);
    const float radius = p.radius > 0.0f ? p.radius : 0.06f;
    const float half = std::max(p.thickness, 0.001f) * 0.5f;
    const float curl = std::tan(glm::radians(std::clamp(p.bend, -60.0f, 60.0f)));
    const std::vector<glm::vec2> rim = Outline(n, radius, std::clamp(p.noise, 0.0f, 0.9f), 7);
    // The rim lifts with the square of the distance: a chip that dried curled.
    auto lift = [&](glm::vec2 q) { return curl * glm::dot(q, q) / radius; };
    for (float side : {1.0f, -1.0f}) {
        const std::uint32_t centre = Add(*m, {0.0f, side * half, 0.0f}, {0.0f, side, 0.0f});
        std::vector<std::uint32_t> ring;
        for (const glm::vec2& q : rim) {
            const glm::vec3 tilt{-2.0f * curl * q.x / radius, 1.0f, -2.0f * curl * q.y / radius};
            ring.push_back(Add(*m, {q.x, lift(q) + side * half, q.y}, tilt * side));
        }
        for (int i = 0; i < n; ++i) {
            const std::uint32_t a = ring[i], b = ring[(i + 1) % n];
            if (side > 0.0f) Tri(*m, centre, b, a);
            else Tri(*m, centre, a, b);
        }
    }
    // The broken edge, flat shaded.
    for (int i = 0; i < n; ++i) {
        const glm::vec2 q0 = rim[i], q1 = rim[(i + 1) % n];
        const glm::vec2 mid = (q0 + q1) * 0.5f;
        const glm::vec3 out{mid.x, 0.0f, mid.y};
        const std::uint32_t a = Add(*m, {q0.x, lift(q0) + half, q0.y}, out), b = Add(*m, {q1.x, lift(q1) + half, q1.y}, out);
        const std::uint32_t c = Add(*m, {q1.x, lift(q1) - half, q1.y}, out), d = Add(*m, {q0.x, lift(q0) - half, q0.y}, out);
        Tri(*m, a, b, c);
        Tri(*m, a, c, d);
    }
    return m;
}

std::shared_ptr<MeshData> MakeBlob(const MeshParams& p) {
    auto m = std::make_shared<MeshData>();
    const int seg = Clamp(p.segments, 6, 64), rings = Clamp(p.rings, 4, 48);
    const float radius = p.radius > 0.0f ? p.radius : 0.1f;
    const float lumps = std::clamp(p.noise, 0.0f, 0.9f);
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float theta = v * kPi;
        for (int s = 0; s <= seg; ++s) {
            const float phi = 2.0f * kPi * static_cast<float>(s % seg) / static_cast<float>(seg);
            glm::vec3 dir{std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi)};
            // Low, smooth lumps: a few waves around and along.
            const float bump = 1.0f + lumps * 0.5f * (std::sin(3.0f * phi + 1.3f) * std::sin(2.0f * theta) +
                                                       0.6f * std::cos(2.0f * phi - 0.7f) * std::sin(3.0f * theta + 0.4f));
            // Settled on the wall: the underside is flattened.
            const float y = dir.y < 0.0f ? dir.y * 0.55f : dir.y;
            const glm::vec3 pos = glm::vec3(dir.x, y, dir.z) * radius * bump * p.size;
            m->positions.push_back(pos);
            m->uvs.push_back({static_cast<float>(s) / static_cast<float>(seg), v});
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < seg; ++s) {
            const auto a = static_cast<std::uint32_t>(r * (seg + 1) + s), b = a + 1;
            const auto c = static_cast<std::uint32_t>(a + seg + 1), d = c + 1;
            Tri(*m, a, d, b);
            Tri(*m, a, c, d);
        }
    MeshFactory::ComputeNormals(*m);
    return m;
}

std::shared_ptr<MeshData> MakeStrand(const MeshParams& p) {
    auto m = std::make_shared<MeshData>();
    const int seg = Clamp(p.segments, 3, 16), rings = Clamp(p.rings, 2, 32);
    const float height = p.height > 0.0f ? p.height : 0.26f;
    const float root = p.radius > 0.0f ? p.radius : 0.012f;
    const float bulb = std::max(p.thickness, root);
    const float bend = glm::radians(std::clamp(p.bend, -120.0f, 120.0f));
    // The hair's axis: straight out of the root, curving towards +z more and more towards the tip.
    std::vector<glm::vec3> spine{glm::vec3(0.0f, -height * 0.5f, 0.0f)};
    for (int r = 0; r < rings; ++r) {
        const float t = (static_cast<float>(r) + 0.5f) / static_cast<float>(rings);
        const float a = bend * t * t;
        spine.push_back(spine.back() + glm::vec3(0.0f, std::cos(a), std::sin(a)) * (height / static_cast<float>(rings)));
    }
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        const glm::vec3 c = spine[r];
        const glm::vec3 along = glm::normalize(spine[std::min(r + 1, rings)] - spine[std::max(r - 1, 0)]);
        const glm::vec3 side = glm::normalize(glm::cross(along, glm::vec3(0, 0, 1)) + glm::vec3(1e-4f, 0, 0));
        const glm::vec3 up = glm::cross(side, along);
        const float radius = root * (1.0f - 0.85f * t);
        for (int s = 0; s < seg; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(seg);
            const glm::vec3 n = side * std::cos(a) + up * std::sin(a);
            Add(*m, c + n * radius, n);
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < seg; ++s) {
            const auto a = static_cast<std::uint32_t>(r * seg + s), b = static_cast<std::uint32_t>(r * seg + (s + 1) % seg);
            Tri(*m, a, b + seg, b);
            Tri(*m, a, a + seg, b + seg);
        }
    const std::uint32_t tip = Add(*m, spine.back() + glm::normalize(spine.back() - spine[rings - 1]) * root * 0.3f,
                                  spine.back() - spine[rings - 1]);
    for (int s = 0; s < seg; ++s)
        Tri(*m, static_cast<std::uint32_t>(rings * seg + s), tip, static_cast<std::uint32_t>(rings * seg + (s + 1) % seg));
    // The root's bulb: a small sphere around the strand's foot.
    const std::uint32_t base = static_cast<std::uint32_t>(m->positions.size());
    const int br = 4, bs = seg;
    const glm::vec3 foot = spine.front();
    for (int r = 0; r <= br; ++r) {
        const float theta = kPi * static_cast<float>(r) / static_cast<float>(br);
        for (int s = 0; s < bs; ++s) {
            const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(bs);
            const glm::vec3 n{std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi)};
            Add(*m, foot + n * glm::vec3(bulb, bulb * 1.4f, bulb), n);
        }
    }
    for (int r = 0; r < br; ++r)
        for (int s = 0; s < bs; ++s) {
            const std::uint32_t a = base + static_cast<std::uint32_t>(r * bs + s);
            const std::uint32_t b = base + static_cast<std::uint32_t>(r * bs + (s + 1) % bs);
            Tri(*m, a, b + bs, b);
            Tri(*m, a, a + bs, b + bs);
        }
    return m;
}

std::shared_ptr<MeshData> MakeSplat(const MeshParams& p) {
    auto m = std::make_shared<MeshData>();
    const int n = Clamp(p.segments, 5, 64);
    const float radius = p.radius > 0.0f ? p.radius : 0.15f;
    const float depth = std::clamp(p.noise, 0.0f, 0.9f);
    const std::uint32_t centre = Add(*m, {0.0f, 0.002f, 0.0f}, {0, 1, 0});
    std::vector<std::uint32_t> ring;
    for (int i = 0; i < 2 * n; ++i) {
        // Alternating long and short points, each a little different.
        const float a = kPi * (static_cast<float>(i) + 0.25f * Wobble(i, 3)) / static_cast<float>(n);
        const float r = (i % 2 == 0) ? radius * (1.0f - 0.25f * depth * (1.0f + Wobble(i, 5)))
                                     : radius * (1.0f - depth) * (1.0f + 0.2f * Wobble(i, 9));
        ring.push_back(Add(*m, {r * std::cos(a), 0.0f, r * std::sin(a)}, {0, 1, 0}));
    }
    for (int i = 0; i < 2 * n; ++i) Tri(*m, centre, ring[(i + 1) % (2 * n)], ring[i]);
    return m;
}

[[maybe_unused]] const bool registered = [] {
    MeshFactory::Register("Flake", &MakeFlake);
    MeshFactory::Register("Blob", &MakeBlob);
    MeshFactory::Register("Strand", &MakeStrand);
    MeshFactory::Register("Splat", &MakeSplat);
    return true;
}();

}  // namespace
}  // namespace ec::game
