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
    Touch();
}

std::shared_ptr<const TriangleMesh> MeshCollider::SharedMesh() const {
    if (own_) return own_;
    if (!mesh_.empty()) return TriangleMeshes::Find(mesh_);
    for (auto& c : GetGameObject().Components())
        if (!c->IsDestroyed())
            if (auto* src = dynamic_cast<const TriangleMeshSource*>(c.get()))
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
    if (!mesh_.empty() && !TriangleMeshes::Has(mesh_)) f.Fail("mesh", "names no known mesh");
    Touch();
}

}  // namespace ec
