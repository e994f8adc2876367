/*
 * Picks the triangle mesh a collider uses and hands it on unscaled, with the object's signed scale
 * beside it. The choice is made again at each Shape call, so a changed mesh is noticed at the next
 * sync.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace ec {

EC_REGISTER_COMPONENT(MeshCollider);

std::shared_ptr<const TriangleMesh> MeshCollider::SharedMesh() const {
    if (own_) return own_;
    // A set name ends the search here, whatever the lookup returns; components are asked only when
    // the name is empty.
    if (!mesh.empty()) return TriangleMeshes::Find(mesh);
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
    f("mesh", mesh);
    if (!mesh.empty() && !TriangleMeshes::Has(mesh)) f.Fail("mesh", "names no known mesh");
}

}  // namespace ec
