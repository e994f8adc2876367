/*
 * Forwards each call to the one PhysicsWorld held in the run's state, so nothing is stored here.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace ec {

// Trigger callbacks run inside this call, so components may be enabled, disabled or moved by the
// time it returns.
void Physics::Simulate(float dt) { ThePhysics().Step(dt); }

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::int32_t layerMask,
                      RaycastHit& out, bool hitTriggers) {
    return ThePhysics().Raycast(origin, direction, maxDistance, layerMask, hitTriggers, out);
}

// This shorter form always passes over triggers.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& out, float maxDistance,
                      std::int32_t layerMask) {
    return ThePhysics().Raycast(origin, direction, maxDistance, layerMask, false, out);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            std::int32_t layerMask, bool hitTriggers) {
    return ThePhysics().RaycastAll(origin, direction, maxDistance, layerMask, hitTriggers);
}

void Physics::SyncTransforms() { ThePhysics().Sync(); }
// Does work for mesh shapes alone. The built tree is found again only while something still holds
// the mesh.
void Physics::Prepare(const Collider& c) { ThePhysics().Prepare(c); }
int Physics::ColliderCount() { return ThePhysics().ColliderCount(); }
int Physics::ContactCount() { return ThePhysics().ContactCount(); }

}  // namespace ec
