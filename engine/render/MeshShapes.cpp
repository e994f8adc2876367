#include "engine/render/MeshShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>
#include <glm/gtc/constants.hpp>
#include "engine/render/MeshFactory.h"

namespace ec::shapes {
namespace {

constexpr float kPi = glm::pi<float>();
constexpr float kTwoPi = glm::two_pi<float>();

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;  // the side the surface faces; used for the winding too
};

std::uint32_t AddVertex(MeshData& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

// Adds a triangle facing the way its vertices' normals point.
void AddTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    const glm::vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
    if (glm::dot(face, face) <= 0.0f) return;  // degenerate (a pole): nothing to draw
    if (glm::dot(face, n) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

void AddQuad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // a-b on one row, c-d on the next: (a, b, d) and (a, d, c)
    AddTriangle(m, a, b, d);
    AddTriangle(m, a, d, c);
}

// A parametric surface over a (cols x rows) grid; u wraps when `wrapU`, and the
// seam column reuses the first column's position exactly so that smooth normals
// can join across it.
void Surface(MeshData& m, int cols, int rows, bool wrapU, const std::function<Vertex(float u, float v)>& at) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (int r = 0; r <= rows; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rows);
        for (int c = 0; c <= cols; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(cols);
            const float su = wrapU && c == cols ? 0.0f : u;
            const Vertex vx = at(su, v);
            AddVertex(m, vx.position, vx.normal, {u, v});
        }
    }
    const auto stride = static_cast<std::uint32_t>(cols + 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const std::uint32_t a = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
            AddQuad(m, a, a + 1, a + stride, a + stride + 1);
        }
}

// A flat disc at height y facing `up` (+1 or -1).
void Disc(MeshData& m, float radius, float y, float up, int segments) {
    const glm::vec3 n{0.0f, up, 0.0f};
    const std::uint32_t centre = AddVertex(m, {0.0f, y, 0.0f}, n, {0.5f, 0.5f});
    const auto first = static_cast<std::uint32_t>(m.positions.size());
    for (int s = 0; s <= segments; ++s) {
        const float a = kTwoPi * static_cast<float>(s % segments) / static_cast<float>(segments);
        const glm::vec2 d{std::cos(a), std::sin(a)};
        AddVertex(m, {radius * d.x, y, radius * d.y}, n, {0.5f + 0.5f * d.x, 0.5f + 0.5f * d.y});
    }
    for (int s = 0; s < segments; ++s)
        AddTriangle(m, centre, first + static_cast<std::uint32_t>(s), first + static_cast<std::uint32_t>(s) + 1);
}

void Sphere(MeshData& m, const MeshParams& p) {
    Surface(m, p.segments, p.rings, true, [&](float u, float v) {
        const float theta = v * kPi, phi = u * kTwoPi;
        const glm::vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        return Vertex{n * p.radius, n};
    });
}

void Capsule(MeshData& m, const MeshParams& p) {
    const float half = std::max(0.0f, p.height * 0.5f - p.radius);
    const int rows = 2 * p.rings + 1;
    Surface(m, p.segments, rows, true, [&](float u, float v) {
        const int row = static_cast<int>(std::lround(v * static_cast<float>(rows)));
        float theta;
        float offset;
        if (row <= p.rings) {
            theta = 0.5f * kPi * static_cast<float>(row) / static_cast<float>(p.rings);
            offset = half;
        } else {
            theta = 0.5f * kPi * (1.0f + static_cast<float>(row - p.rings - 1) / static_cast<float>(p.rings));
            offset = -half;
        }
        const float phi = u * kTwoPi;
        const glm::vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        return Vertex{n * p.radius + glm::vec3{0.0f, offset, 0.0f}, n};
    });
}

void Box(MeshData& m, const MeshParams& p) {
    const glm::vec3 h = p.size * 0.5f;
    // Each face: normal, and two axes spanning it.
    const std::array<std::array<glm::vec3, 3>, 6> faces{{
        {glm::vec3{1, 0, 0}, glm::vec3{0, 0, 1}, glm::vec3{0, 1, 0}},
        {glm::vec3{-1, 0, 0}, glm::vec3{0, 0, -1}, glm::vec3{0, 1, 0}},
        {glm::vec3{0, 1, 0}, glm::vec3{1, 0, 0}, glm::vec3{0, 0, 1}},
        {glm::vec3{0, -1, 0}, glm::vec3{1, 0, 0}, glm::vec3{0, 0, -1}},
        {glm::vec3{0, 0, 1}, glm::vec3{-1, 0, 0}, glm::vec3{0, 1, 0}},
        {glm::vec3{0, 0, -1}, glm::vec3{1, 0, 0}, glm::vec3{0, 1, 0}},
    }};
    for (const auto& f : faces) {
        const glm::vec3 n = f[0], a = f[1], b = f[2];
        std::array<std::uint32_t, 4> v{};
        for (int i = 0; i < 4; ++i) {
            const float su = (i & 1) ? 1.0f : -1.0f, sv = (i & 2) ? 1.0f : -1.0f;
            v[static_cast<std::size_t>(i)] = AddVertex(m, (n + a * su + b * sv) * h, n, {0.5f + 0.5f * su, 0.5f + 0.5f * sv});
        }
        AddQuad(m, v[0], v[1], v[2], v[3]);
    }
}

void Cylinder(MeshData& m, const MeshParams& p) {
    const float h = p.height * 0.5f;
    Surface(m, p.segments, std::max(1, p.rings), true, [&](float u, float v) {
        const float phi = u * kTwoPi;
        const glm::vec3 n{std::cos(phi), 0.0f, std::sin(phi)};
        return Vertex{n * p.radius + glm::vec3{0.0f, -h + v * p.height, 0.0f}, n};
    });
    Disc(m, p.radius, h, 1.0f, p.segments);
    Disc(m, p.radius, -h, -1.0f, p.segments);
}

void Cone(MeshData& m, const MeshParams& p) {
    const float h = p.height * 0.5f;
    const float slope = std::sqrt(p.height * p.height + p.radius * p.radius);
    Surface(m, p.segments, std::max(1, p.rings), true, [&](float u, float v) {
        const float phi = u * kTwoPi;
        const glm::vec3 d{std::cos(phi), 0.0f, std::sin(phi)};
        const glm::vec3 n = glm::vec3{d.x * p.height, p.radius, d.z * p.height} / slope;
        return Vertex{d * (p.radius * (1.0f - v)) + glm::vec3{0.0f, -h + v * p.height, 0.0f}, n};
    });
    Disc(m, p.radius, -h, -1.0f, p.segments);
}

void Torus(MeshData& m, const MeshParams& p) {
    Surface(m, p.segments, p.rings, true, [&](float u, float v) {
        const float a = u * kTwoPi;
        // Rows wrap too: reuse the first row's position at v = 1.
        const float b = (v >= 1.0f ? 0.0f : v) * kTwoPi;
        const glm::vec3 d{std::cos(a), 0.0f, std::sin(a)};
        const glm::vec3 n = d * std::cos(b) + glm::vec3{0.0f, std::sin(b), 0.0f};
        return Vertex{d * p.radius + n * p.thickness, n};
    });
}

void Plane(MeshData& m, const MeshParams& p) {
    const int cells = std::max(1, std::min(p.segments, MeshFactory::kMaxSegments));
    Surface(m, cells, cells, false, [&](float u, float v) {
        return Vertex{{(u - 0.5f) * p.size.x, 0.0f, (0.5f - v) * p.size.z}, {0.0f, 1.0f, 0.0f}};
    });
}

void Quad(MeshData& m, const MeshParams& p) {
    Surface(m, 1, 1, false, [&](float u, float v) {
        return Vertex{{(u - 0.5f) * p.size.x, (v - 0.5f) * p.size.y, 0.0f}, {0.0f, 0.0f, -1.0f}};
    });
}

float ProfileAt(const MeshParams& p, float v) {
    if (p.profile.empty()) return p.radius;
    if (p.profile.size() == 1) return p.profile.front();
    const float x = v * static_cast<float>(p.profile.size() - 1);
    const auto i = std::min(static_cast<std::size_t>(x), p.profile.size() - 2);
    const float t = x - static_cast<float>(i);
    const float s = t * t * (3.0f - 2.0f * t);  // smooth between the given radii
    return p.profile[i] + (p.profile[i + 1] - p.profile[i]) * s;
}

// Smooth bumps that wrap around the tube; fixed phases keep it deterministic.
float Bumps(float u, float v) {
    const float a = u * kTwoPi;
    return 0.5f * std::sin(3.0f * a + 7.0f * v + 0.4f) + 0.3f * std::sin(5.0f * a - 11.0f * v + 1.9f) +
           0.2f * std::sin(2.0f * a + 17.0f * v + 4.1f);
}

void Tube(MeshData& m, const MeshParams& p) {
    const float bend = glm::radians(p.bend);
    Surface(m, p.segments, p.rings, true, [&](float u, float v) {
        glm::vec3 centre{0.0f, 0.0f, v * p.length};
        glm::vec3 up{0.0f, 1.0f, 0.0f};
        if (std::abs(bend) > 1e-5f) {
            const float r = p.length / bend, a = v * bend;
            centre = {0.0f, r * (1.0f - std::cos(a)), r * std::sin(a)};
            up = {0.0f, std::cos(a), -std::sin(a)};
        }
        const float phi = u * kTwoPi;
        const glm::vec3 out = glm::vec3{std::cos(phi), 0.0f, 0.0f} + up * std::sin(phi);
        const float radius = ProfileAt(p, v) * (1.0f + p.noise * Bumps(u, v));
        return Vertex{centre + out * radius, -out};  // seen from inside
    });
    MeshFactory::ComputeNormals(m);  // the profile and the bumps tilt them
}

// Catmull-Rom through evenly spaced points, ends held.
glm::vec2 Spline(const std::vector<glm::vec2>& pts, float v) {
    const float x = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(pts.size() - 1);
    const auto last = static_cast<int>(pts.size()) - 1;
    const int i = std::min(static_cast<int>(x), last - 1);
    const float t = x - static_cast<float>(i);
    auto at = [&](int k) { return pts[static_cast<std::size_t>(std::clamp(k, 0, last))]; };
    const glm::vec2 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t * t * t);
}

float Bump(float angle, float centre, float width, float v, float at, float spread) {
    float d = std::remainder(angle - centre, kTwoPi);
    return std::exp(-(d * d) / (width * width) - (v - at) * (v - at) / (spread * spread));
}

// The outer ear around a canal's entry: the canal runs along +z from the
// origin and is `radius` wide there; the ear is seen from -z. Its first ring
// is a `tube`'s entry ring of the same radius, noise and segments, so the two
// meet without a seam, and it leaves it along the canal's wall. Out from the
// lip: the bowl of the concha, the antihelix ridge,
// the scapha, the helix rim, then the skin of the head out to `length` from
// the axis. Taller than wide, the opening low in it; the tragus rises in
// front of the opening on the -x side, the antitragus below on the +x side,
// the crus of the helix above. `size` scales the ear's form (x, y and depth).
void OuterEar(MeshData& m, const MeshParams& p) {
    const float a = p.radius;
    const float far = std::max(p.length / a, 6.0f);
    // (distance from the axis, z) in units of the opening's radius: behind
    // and above the opening the ear's ridges, then the crease where the ear
    // stands off the head; in front of it, a smooth slope to the cheek.
    const std::vector<glm::vec2> ear{{1.0f, 0.0f}, {1.02f, -0.1f}, {1.22f, -0.26f}, {1.6f, -0.38f}, {2.0f, -0.42f},
                                     {2.4f, -0.8f},  {2.75f, -0.6f}, {3.15f, -1.05f}, {3.45f, -0.85f}, {3.7f, 0.15f},
                                     {4.4f, 0.55f},  {5.5f, 0.45f},  {far, 0.7f}};
    const std::vector<glm::vec2> cheek{{1.0f, 0.0f}, {1.02f, -0.1f}, {1.22f, -0.26f}, {1.6f, -0.4f}, {2.0f, -0.45f},
                                       {2.4f, -0.42f}, {2.75f, -0.36f}, {3.15f, -0.28f}, {3.45f, -0.18f}, {3.7f, -0.08f},
                                       {4.4f, 0.15f},  {5.5f, 0.35f},   {far, 0.7f}};
    const float front = glm::radians(200.0f);
    Surface(m, p.segments, p.rings, true, [&](float u, float v) {
        const float phi = u * kTwoPi;
        const float d = std::abs(std::remainder(phi - front, kTwoPi));
        const float face = (1.0f - glm::smoothstep(0.7f, 1.35f, d)) * glm::smoothstep(0.2f, 0.34f, v);
        glm::vec2 rz = glm::mix(Spline(ear, v), Spline(cheek, v), face);
        const float w = glm::smoothstep(0.06f, 0.2f, v);  // 0 on the lip, 1 on the ear
        const float tragus = Bump(phi, front, 0.42f, v, 0.2f, 0.06f);
        const float antitragus = Bump(phi, glm::radians(300.0f), 0.38f, v, 0.3f, 0.06f);
        const float crus = Bump(phi, glm::radians(105.0f), 0.2f, v, 0.32f, 0.1f);
        rz.y -= 0.6f * tragus + 0.38f * antitragus + 0.28f * crus;
        rz.x -= 0.12f * tragus;
        rz.x *= 1.0f + p.noise * Bumps(u, 0.0f) * (1.0f - w);  // the lip meets the canal's entry ring
        // Past the bowl around the opening (which stays clear of the view into
        // the canal), the ear takes its shape; the head's skin stays round.
        const float shaped = glm::smoothstep(0.25f, 0.45f, v) * (1.0f - glm::smoothstep(0.78f, 0.92f, v));
        rz.x *= 1.0f + 0.07f * shaped * std::sin(3.0f * phi + 1.0f);
        glm::vec3 pos{rz.x * std::cos(phi), rz.x * std::sin(phi), rz.y * glm::mix(1.0f, p.size.z, w)};
        // The opening sits low and in front in the ear: the ear reaches further up and back.
        pos.x = pos.x * glm::mix(1.0f, 0.85f * p.size.x, shaped) + 0.45f * shaped * (1.0f - face) * p.size.x;
        pos.y = pos.y * glm::mix(1.0f, 1.3f * p.size.y, shaped) + 0.8f * shaped * p.size.y;
        const glm::vec3 inward{-std::cos(phi), -std::sin(phi), 0.0f};
        return Vertex{pos * a, glm::normalize(inward * (1.0f - w) + glm::vec3{0.0f, 0.0f, -1.0f} * (w + 0.05f))};
    });
    MeshFactory::ComputeNormals(m);
}

// Fine hairs inside a canal: strands rooted on a cylinder of `radius` around
// z (put it just behind the wall; the strands poke out of it) from z = 0 to
// `length`, pointing at the axis and leaning `bend` degrees towards -z (the
// entry). The wall is `segments` x `rings` cells, each holding one strand
// with a chance that falls from 1 at z = 0 to 0.3 at `length`. Strands are
// `height` long (0.6 to 1.2 of it), `thickness` wide at the root, tapering to a
// point; draw them double-sided.
void Hairs(MeshData& m, const MeshParams& p) {
    std::uint32_t seed = 0x9e3779b9u;
    auto random = [&] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return static_cast<float>(seed & 0xffffffu) / static_cast<float>(0x1000000);
    };
    const float lean = glm::radians(p.bend);
    for (int r = 0; r < p.rings; ++r)
        for (int c = 0; c < p.segments; ++c) {
            const float v = (static_cast<float>(r) + random()) / static_cast<float>(p.rings);
            const float phi = kTwoPi * (static_cast<float>(c) + random()) / static_cast<float>(p.segments);
            const float keep = random(), len = p.height * (0.6f + 0.6f * random()), tilt = lean * (0.7f + 0.6f * random());
            const float sway = (random() - 0.5f) * 0.8f;
            if (keep > 1.0f - 0.7f * v) continue;
            const glm::vec3 out{std::cos(phi), std::sin(phi), 0.0f}, side{-std::sin(phi), std::cos(phi), 0.0f};
            const glm::vec3 root = out * p.radius + glm::vec3{0.0f, 0.0f, v * p.length};
            const glm::vec3 dir = glm::normalize(-out * std::cos(tilt) + glm::vec3{0.0f, 0.0f, -std::sin(tilt)} + side * sway);
            const glm::vec3 mid = root + dir * (len * 0.55f);
            // The tip droops further towards the entry.
            const glm::vec3 tip = root + glm::normalize(dir + glm::vec3{0.0f, 0.0f, -0.3f} + side * (sway * 0.6f)) * len;
            const glm::vec3 n = glm::normalize(glm::cross(side, dir));
            const float half = p.thickness * 0.5f;
            const std::uint32_t a0 = AddVertex(m, root - side * half, n, {0.0f, 0.0f});
            const std::uint32_t a1 = AddVertex(m, root + side * half, n, {1.0f, 0.0f});
            const std::uint32_t b0 = AddVertex(m, mid - side * (half * 0.55f), n, {0.0f, 0.5f});
            const std::uint32_t b1 = AddVertex(m, mid + side * (half * 0.55f), n, {1.0f, 0.5f});
            const std::uint32_t t = AddVertex(m, tip, n, {0.5f, 1.0f});
            AddQuad(m, a0, a1, b0, b1);
            AddTriangle(m, b0, b1, t);
        }
}

// A box whose edges and corners are rounded with `radius`: each face is a grid
// whose outer cells bend round the corner spheres (`segments` steps per full
// turn of a corner, so 12 gives 3 per quarter).
void RoundedBox(MeshData& m, const MeshParams& p) {
    const glm::vec3 h = p.size * 0.5f;
    const float r = std::min(p.radius, std::min(h.x, std::min(h.y, h.z)));
    const glm::vec3 inner = h - glm::vec3{r};
    // Per face side: the band from the face's edge line (45 degrees round the
    // edge, shared with the neighbouring face) in to the flat part, equal angle steps.
    const int q = std::max(1, p.segments / 8);
    auto side = [&](float in, float sign, int i) {
        const float theta = 0.25f * kPi * static_cast<float>(i) / static_cast<float>(q);
        return sign * (in + r * std::tan(theta));
    };
    const std::array<std::array<glm::vec3, 3>, 6> faces{{
        {glm::vec3{1, 0, 0}, glm::vec3{0, 0, 1}, glm::vec3{0, 1, 0}},
        {glm::vec3{-1, 0, 0}, glm::vec3{0, 0, -1}, glm::vec3{0, 1, 0}},
        {glm::vec3{0, 1, 0}, glm::vec3{1, 0, 0}, glm::vec3{0, 0, 1}},
        {glm::vec3{0, -1, 0}, glm::vec3{1, 0, 0}, glm::vec3{0, 0, -1}},
        {glm::vec3{0, 0, 1}, glm::vec3{-1, 0, 0}, glm::vec3{0, 1, 0}},
        {glm::vec3{0, 0, -1}, glm::vec3{1, 0, 0}, glm::vec3{0, 1, 0}},
    }};
    const int n = 2 * q + 2;
    auto coord = [&](int i, float in) { return i <= q ? side(in, -1.0f, q - i) : side(in, 1.0f, i - q - 1); };
    for (const auto& f : faces) {
        const glm::vec3 fn = f[0], a = f[1], b = f[2];
        const float ia = glm::dot(glm::abs(a), inner), ib = glm::dot(glm::abs(b), inner);
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const float u = coord(i, ia);
                const float v = coord(j, ib);
                // A point on the box's surface, pulled onto the rounded one.
                const glm::vec3 flat = fn * glm::dot(glm::abs(fn), h) + a * u + b * v;
                const glm::vec3 core = glm::clamp(flat, -inner, inner);
                const glm::vec3 d = flat - core;
                const float len = glm::length(d);
                const glm::vec3 normal = len > 1e-7f ? d / len : fn;
                AddVertex(m, core + normal * r, normal,
                          {static_cast<float>(i) / static_cast<float>(n - 1), static_cast<float>(j) / static_cast<float>(n - 1)});
            }
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i + 1 < n; ++i) {
                const std::uint32_t c = base + static_cast<std::uint32_t>(j * n + i);
                AddQuad(m, c, c + 1, c + static_cast<std::uint32_t>(n), c + static_cast<std::uint32_t>(n) + 1);
            }
    }
}

// A surface of revolution about y: `outline` points [radius, y] from bottom to
// top. A point given twice in a row is a crease; an end at radius 0 closes.
void Lathe(MeshData& m, const MeshParams& p) {
    const std::vector<glm::vec2>& o = p.outline;
    const std::size_t count = o.size();
    // Per outline point: the normal in the (radius, y) plane, from the neighbouring edges.
    auto edgeNormal = [&](std::size_t i) {  // edge from point i to i + 1, outward
        const glm::vec2 d = o[i + 1] - o[i];
        const float len = glm::length(d);
        return len > 1e-7f ? glm::vec2{d.y, -d.x} / len : glm::vec2{0.0f};
    };
    const int segments = p.segments;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (glm::length(o[i + 1] - o[i]) <= 1e-7f) continue;  // the crease itself
        // Each edge is its own strip, so normals are shared only where the outline is smooth.
        glm::vec2 nEnd[2];
        for (int e = 0; e < 2; ++e) {
            const std::size_t k = i + static_cast<std::size_t>(e);
            glm::vec2 sum = edgeNormal(i);
            const bool crease = (e == 0 && (k == 0 || glm::length(o[k] - o[k - 1]) <= 1e-7f)) ||
                                (e == 1 && (k + 1 >= count || glm::length(o[k + 1] - o[k]) <= 1e-7f));
            if (!crease) sum += e == 0 ? edgeNormal(k - 1) : edgeNormal(k);
            const float len = glm::length(sum);
            nEnd[e] = len > 1e-7f ? sum / len : edgeNormal(i);
        }
        Surface(m, segments, 1, true, [&](float u, float v) {
            const float phi = u * kTwoPi;
            const glm::vec2 pt = v < 0.5f ? o[i] : o[i + 1];
            const glm::vec2 n2 = v < 0.5f ? nEnd[0] : nEnd[1];
            const glm::vec3 dir{std::cos(phi), 0.0f, std::sin(phi)};
            return Vertex{dir * pt.x + glm::vec3{0.0f, pt.y, 0.0f}, glm::normalize(dir * n2.x + glm::vec3{0.0f, n2.y, 0.0f})};
        });
    }
}

// Catmull-Rom point of the path at t in [0, 1] (the path's own points are passed through).
glm::vec3 PathAt(const std::vector<glm::vec3>& path, float t) {
    const float x = t * static_cast<float>(path.size() - 1);
    const auto i = std::min(static_cast<std::size_t>(x), path.size() - 2);
    const float s = x - static_cast<float>(i);
    const glm::vec3 p1 = path[i], p2 = path[i + 1];
    const glm::vec3 p0 = i > 0 ? path[i - 1] : p1 * 2.0f - p2;
    const glm::vec3 p3 = i + 2 < path.size() ? path[i + 2] : p2 * 2.0f - p1;
    const float s2 = s * s, s3 = s2 * s;
    return 0.5f * (2.0f * p1 + (p2 - p0) * s + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * s2 + (3.0f * p1 - p0 - 3.0f * p2 + p3) * s3);
}

// A round tube along a smooth curve through `path`, `radius` thick (or the
// radii of `profile` along it), ends closed by half spheres; `rings` steps
// along the whole curve. Frames are carried along the curve, so it never twists.
void Sweep(MeshData& m, const MeshParams& p) {
    const int rings = p.rings;
    const int caps = std::max(2, p.segments / 4);
    std::vector<glm::vec3> centre(static_cast<std::size_t>(rings) + 1);
    for (int r = 0; r <= rings; ++r) centre[static_cast<std::size_t>(r)] = PathAt(p.path, static_cast<float>(r) / static_cast<float>(rings));
    std::vector<glm::vec3> tangent(centre.size());
    for (std::size_t r = 0; r < centre.size(); ++r) {
        const glm::vec3 d = centre[std::min(r + 1, centre.size() - 1)] - centre[r > 0 ? r - 1 : 0];
        tangent[r] = glm::length(d) > 1e-9f ? glm::normalize(d) : (r > 0 ? tangent[r - 1] : glm::vec3{0, 0, 1});
    }
    // A first normal not along the tangent, then parallel transport.
    glm::vec3 side = std::abs(tangent[0].y) < 0.9f ? glm::vec3{0, 1, 0} : glm::vec3{1, 0, 0};
    std::vector<glm::vec3> normal(centre.size());
    normal[0] = glm::normalize(glm::cross(glm::cross(tangent[0], side), tangent[0]));
    for (std::size_t r = 1; r < centre.size(); ++r) {
        const glm::vec3 n = normal[r - 1] - tangent[r] * glm::dot(normal[r - 1], tangent[r]);
        normal[r] = glm::length(n) > 1e-9f ? glm::normalize(n) : normal[r - 1];
    }
    // Rows: the start cap's rings, the body, the end cap's rings.
    struct Row {
        glm::vec3 c, t, n;
        float radius;
        float lean;  // 0 on the body; towards +-1 on a cap (how far the normal tips along the tangent)
    };
    std::vector<Row> rows;
    auto radiusAt = [&](std::size_t r) { return ProfileAt(p, static_cast<float>(r) / static_cast<float>(rings)); };
    for (int k = caps; k > 0; --k) {
        const float a = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(caps);
        const float rad = radiusAt(0);
        rows.push_back({centre[0] - tangent[0] * (rad * std::sin(a)), tangent[0], normal[0], rad * std::cos(a), -std::sin(a)});
    }
    for (std::size_t r = 0; r < centre.size(); ++r) rows.push_back({centre[r], tangent[r], normal[r], radiusAt(r), 0.0f});
    for (int k = 1; k <= caps; ++k) {
        const float a = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(caps);
        const std::size_t e = centre.size() - 1;
        const float rad = radiusAt(e);
        rows.push_back({centre[e] + tangent[e] * (rad * std::sin(a)), tangent[e], normal[e], rad * std::cos(a), std::sin(a)});
    }
    Surface(m, p.segments, static_cast<int>(rows.size()) - 1, true, [&](float u, float v) {
        const auto i = static_cast<std::size_t>(std::lround(v * static_cast<float>(rows.size() - 1)));
        const Row& row = rows[i];
        const glm::vec3 binormal = glm::cross(row.t, row.n);
        const float phi = u * kTwoPi;
        const glm::vec3 out = row.n * std::cos(phi) + binormal * std::sin(phi);
        const float lean = row.lean;
        const glm::vec3 n = glm::normalize(out * std::sqrt(std::max(0.0f, 1.0f - lean * lean)) + row.t * lean);
        return Vertex{row.c + out * row.radius, n};
    });
}

}  // namespace

bool IsBuiltIn(std::string_view s) {
    return s == "sphere" || s == "capsule" || s == "box" || s == "cylinder" || s == "cone" || s == "torus" ||
           s == "plane" || s == "quad" || s == "tube" || s == "roundedBox" || s == "lathe" || s == "sweep" ||
           s == "outerEar" || s == "hairs";
}

std::shared_ptr<MeshData> Make(const MeshParams& p) {
    auto m = std::make_shared<MeshData>();
    const std::string& s = p.shape;
    if (s == "sphere") Sphere(*m, p);
    else if (s == "capsule") Capsule(*m, p);
    else if (s == "box") Box(*m, p);
    else if (s == "cylinder") Cylinder(*m, p);
    else if (s == "cone") Cone(*m, p);
    else if (s == "torus") Torus(*m, p);
    else if (s == "plane") Plane(*m, p);
    else if (s == "quad") Quad(*m, p);
    else if (s == "tube") Tube(*m, p);
    else if (s == "outerEar") OuterEar(*m, p);
    else if (s == "hairs") Hairs(*m, p);
    else if (s == "roundedBox") RoundedBox(*m, p);
    else if (s == "lathe") Lathe(*m, p);
    else if (s == "sweep") Sweep(*m, p);
    else return nullptr;
    return m;
}

}  // namespace ec::shapes
