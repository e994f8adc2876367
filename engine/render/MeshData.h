// The triangles of a drawn mesh, in the object's local space. A MeshData is a
// TriangleMesh (positions and indices, the shape the physics reads) with what
// drawing needs on top: a normal and a texture coordinate per position, and
// the mesh's blend shapes. Because it IS a TriangleMesh, a MeshCollider on the
// same object collides with exactly the triangles that are drawn.
//
// Front faces: a triangle (a, b, c) faces the side cross(b - a, c - a) points
// to, in the engine's left-handed space.
//
// Meshes are immutable once shared; blend shapes move vertices only when
// drawn (the physics always sees the base shape).
#pragma once
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "engine/scene/TriangleMesh.h"

namespace ec {

// A per-vertex offset set: at weight 100 vertex i sits at
// positions[i] + positionDeltas[i] and its normal leans by normalDeltas[i].
struct BlendShape {
    std::string name;
    std::vector<glm::vec3> positionDeltas;
    std::vector<glm::vec3> normalDeltas;
};

struct MeshData : TriangleMesh {
    std::vector<glm::vec3> normals;  // one per position, unit length
    std::vector<glm::vec2> uvs;      // one per position
    std::vector<BlendShape> blendShapes;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    std::size_t VertexCount() const { return positions.size(); }
    // Index of the blend shape with that name, or -1.
    int BlendShapeIndex(std::string_view name) const {
        for (std::size_t i = 0; i < blendShapes.size(); ++i)
            if (blendShapes[i].name == name) return static_cast<int>(i);
        return -1;
    }
    void ComputeBounds() {
        if (positions.empty()) return;
        boundsMin = boundsMax = positions.front();
        for (const glm::vec3& p : positions) {
            boundsMin = glm::min(boundsMin, p);
            boundsMax = glm::max(boundsMax, p);
        }
    }
};

}  // namespace ec
