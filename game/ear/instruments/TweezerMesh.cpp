// The tweezers' arms as one mesh ("Tweezers"), so that one blend shape can
// close both tips: two flat arms joined at the back (z = 0) that spread along
// x, widen into a grip and bend inwards to fine tips (z = length). A "pinch" blend shape along z pulls the
// tips towards the axis, i.e. closes them.
//
//   "mesh": {"shape": "Tweezers", "length": 0.45, "radius": 0.03, "thickness": 0.012,
//            "blendShapes": [{"name": "close", "kind": "pinch", "axis": [0, 0, 1], "amount": 0.8}]}
//
// radius: half the gap between the tips' centres; thickness: an arm's width.
#include <array>
#include <memory>
#include <glm/glm.hpp>
#include "engine/render/MeshFactory.h"

namespace ec::game {
namespace {

using Corners = std::array<glm::vec3, 8>;  // [0..3] back face, [4..7] front face, same order

void AddQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward) {
    // Wind the quad so that it faces `outward`.
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) std::swap(b, d);
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    for (const glm::vec3& p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// A hexahedron from its corners; faces are flat (their vertices are not shared).
void AddBlock(MeshData& m, const Corners& c) {
    glm::vec3 centre{0.0f};
    for (const glm::vec3& p : c) centre += p / 8.0f;
    auto face = [&](int i0, int i1, int i2, int i3) {
        const glm::vec3 mid = (c[i0] + c[i1] + c[i2] + c[i3]) * 0.25f;
        AddQuad(m, c[i0], c[i1], c[i2], c[i3], mid - centre);
    };
    face(0, 1, 2, 3);  // back
    face(4, 5, 6, 7);  // front
    face(0, 1, 5, 4);
    face(1, 2, 6, 5);
    face(2, 3, 7, 6);
    face(3, 0, 4, 7);
}

// A flat bar from (x0, 0, z0) to (x1, 0, z1), `w0` wide along x at its start
// and `w1` at its end, `h` thick along y.
Corners Bar(float x0, float z0, float x1, float z1, float w0, float w1, float h) {
    const float a = w0 * 0.5f, b = w1 * 0.5f, hh = h * 0.5f;
    return {glm::vec3{x0 - a, -hh, z0}, {x0 + a, -hh, z0}, {x0 + a, hh, z0}, {x0 - a, hh, z0},
            glm::vec3{x1 - b, -hh, z1}, {x1 + b, -hh, z1}, {x1 + b, hh, z1}, {x1 - b, hh, z1}};
}

std::shared_ptr<MeshData> MakeTweezers(const MeshParams& p) {
    auto m = std::make_shared<MeshData>();
    const float length = p.length > 0.0f ? p.length : 0.45f;
    const float spread = p.radius > 0.0f ? p.radius : 0.03f;
    const float width = p.thickness > 0.0f ? p.thickness : 0.012f;
    const float thick = width * 0.6f;
    const float joint = width * 0.5f;
    // Each arm runs out from the joint, stays apart along the grip, then bends
    // inwards to a fine tip.
    const float gripAt = length * 0.35f, bendAt = length * 0.88f;
    for (float side : {-1.0f, 1.0f}) {
        AddBlock(*m, Bar(side * joint, 0.0f, side * spread, gripAt, width * 1.2f, width * 1.3f, thick));
        AddBlock(*m, Bar(side * spread, gripAt, side * spread * 0.92f, bendAt, width * 1.3f, width * 0.85f, thick));
        AddBlock(*m, Bar(side * spread * 0.92f, bendAt, side * spread * 0.45f, length, width * 0.85f, width * 0.45f, thick));
    }
    AddBlock(*m, Bar(0.0f, -0.02f, 0.0f, 0.02f, 2.0f * joint + width, 2.0f * joint + width, thick * 1.6f));  // the joint
    return m;
}

[[maybe_unused]] const bool registered = [] {
    MeshFactory::Register("Tweezers", &MakeTweezers);
    return true;
}();

}  // namespace
}  // namespace ec::game
