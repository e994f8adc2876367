/*
 * Picks the triangle mesh a collider uses and hands it, with the object's scale, to the physics as
 * a shape. Shape() asks SharedMesh() on each call, so a mesh swapped by another component is
 * noticed without a Touch(). The component list is searched through a cache, refilled when the
 * object's components change.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace ec {

EC_REGISTER_COMPONENT(MeshCollider);

void MeshCollider::SetMeshName(std::string name) {
    if (name == mesh_) return;
    mesh_ = std::move(name);
    Touch();
}

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> m) {
    if (m == own_) return;
    own_ = std::move(m);
    // Also makes the next sync ask Follows() again, whose answer may change with own_.
    Touch();
}

std::shared_ptr<const TriangleMesh> MeshCollider::SharedMesh() const {
    if (own_) return own_;
    if (!mesh_.empty()) return TriangleMeshes::Find(mesh_);
    const auto& components = GetGameObject().Components();
    // The same components as last time (none ended since, none added) are the same sources.
    bool same = sourcesAt_ == GameObject::LatestEnding() && sources_.size() == components.size();
    // The size test above keeps this index within sources_.
    for (std::size_t i = 0; same && i < components.size(); ++i) same = sources_[i].first == components[i].get();
    if (!same) {
        sources_.clear();
        // Components that are no source are stored with null, so that both lists line up index by
        // index.
        for (const auto& c : components) sources_.emplace_back(c.get(), dynamic_cast<const TriangleMeshSource*>(c.get()));
        sourcesAt_ = GameObject::LatestEnding();
    }
    // The first source with a mesh wins, in component order; one that has none yet is passed over.
    for (const auto& [c, src] : sources_)
        if (src && !c->IsDestroyed())
            if (auto m = src->SharedTriangleMesh()) return m;
    return nullptr;
}

ColliderShape MeshCollider::Shape(const glm::vec3& lossyScale) const {
    ColliderShape out;
    out.kind = ColliderShape::Kind::Mesh;
    out.mesh = SharedMesh();
    out.meshScale = lossyScale;
    out.empty = !out.mesh || std::abs(lossyScale.x) < 1e-6f || std::abs(lossyScale.y) < 1e-6f ||
                std::abs(lossyScale.z) < 1e-6f;
    return out;
}

void MeshCollider::Read(Fields& f) {
    Collider::Read(f);
    f("mesh", mesh_);
    // An empty name is valid and means the object's own mesh source.
    if (!mesh_.empty() && !TriangleMeshes::Has(mesh_)) f.Fail("mesh", "names no known mesh");
    Touch();
}

}  // namespace ec
