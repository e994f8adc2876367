// A collider made of a triangle mesh (the ear). Its mesh comes from SetMesh(),
// else from the named mesh in `mesh` (TriangleMeshes), else from a component
// on the same object that is a TriangleMeshSource (the renderer's mesh
// filter; followed at every physics step and ray cast, as that component may
// change its mesh). The mesh is scaled by the object's scale on each axis. Two triangle
// meshes never touch each other (no overlap test between concave shapes); a
// mesh meets spheres, capsules and boxes, and stops rays.
//
//   {"type": "MeshCollider", "mesh": "Ear"}
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "engine/physics/Collider.h"
#include "engine/scene/TriangleMesh.h"

namespace ec {

class MeshCollider : public Collider {
    EC_COMPONENT(MeshCollider)
public:
    // A TriangleMeshes name; empty: the object's mesh source.
    const std::string& MeshName() const { return mesh_; }
    void SetMeshName(std::string name);

    // Overrides the named and the object's mesh; null goes back to them.
    void SetMesh(std::shared_ptr<const TriangleMesh> m);
    // The mesh in use now, or null.
    std::shared_ptr<const TriangleMesh> SharedMesh() const;

    ColliderShape Shape(const glm::vec3& lossyScale) const override;
    void Read(Fields& f) override;

protected:
    bool Follows() const override { return !own_ && mesh_.empty(); }

private:
    std::string mesh_;
    std::shared_ptr<const TriangleMesh> own_;
    // The object's components as last looked through, each with what it is
    // as a mesh source: followed at every physics step, a dynamic_cast of
    // every component each time cost more than the rest of the sync.
    mutable std::vector<std::pair<const Component*, const TriangleMeshSource*>> sources_;
    mutable std::uint64_t sourcesAt_ = 0;  // GameObject::LatestEnding() then
};

}  // namespace ec
