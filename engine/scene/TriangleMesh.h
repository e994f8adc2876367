// Triangles shared by the renderer and the physics: positions in the object's
// local space and three indices per triangle. A MeshCollider gets its mesh,
// in this order, from SetMesh(), from a mesh registered under the name in its
// `mesh` field, or from a component on its object that is a TriangleMeshSource
// (the renderer's mesh filter). Meshes are immutable once shared: make a new
// one to change the shape.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <glm/glm.hpp>

namespace ec {

struct TriangleMesh {
    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> indices;  // 3 per triangle

    std::size_t TriangleCount() const { return indices.size() / 3; }
    // Empty string when the mesh can be used; otherwise what is wrong with it.
    std::string Problem() const;
};

// Implemented by a component that owns a mesh (the renderer's mesh filter).
class TriangleMeshSource {
public:
    virtual ~TriangleMeshSource() = default;
    // Null while the component has no mesh.
    virtual std::shared_ptr<const TriangleMesh> SharedTriangleMesh() const = 0;
};

// Named meshes ("Ear", "Quad", ...): code registers a maker once at start-up;
// the first Find of a name makes the mesh and keeps it for the process.
class TriangleMeshes {
public:
    using Maker = std::function<std::shared_ptr<const TriangleMesh>()>;
    static bool Register(std::string_view name, Maker maker);
    static std::shared_ptr<const TriangleMesh> Find(std::string_view name);
    static bool Has(std::string_view name);
};

}  // namespace ec
