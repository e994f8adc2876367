// The collision world of a run (Bullet, collision only): colliders, triggers,
// kinematic bodies and ray casts. Simulate() is one physics step: it applies
// the physics moves asked for since the last step, brings every collider to
// its object's pose, finds the overlaps and delivers trigger enter/stay/exit to
// the components of both objects. Ray casts see the colliders where their
// objects are at the moment of the cast. There are no forces, no gravity and
// no collision response; pairs of solid colliders report nothing.
#pragma once
#include <cstdint>
#include <limits>
#include <vector>
#include <glm/glm.hpp>

namespace ec {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // faces the ray's origin
    float distance = 0.0f;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
};

class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    // Every layer but "Ignore Raycast".
    static constexpr std::int32_t kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr std::int32_t kAllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // One physics step of `dt` seconds; the engine's frame calls it.
    static void Simulate(float dt);

    // The nearest collider along the ray within maxDistance whose object's
    // layer is in layerMask. Triggers count only with hitTriggers. A ray whose
    // origin is inside a collider does not hit that collider. False (and `out`
    // untouched) when nothing is hit or the direction is zero.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::int32_t layerMask,
                        RaycastHit& out, bool hitTriggers = false);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& out,
                        float maxDistance = kInfinity, std::int32_t layerMask = kDefaultRaycastLayers);
    // Every collider along the ray, one hit each, nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = kInfinity,
                                              std::int32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = false);

    // Brings every collider to its object's current pose (ray casts and steps
    // do it themselves).
    static void SyncTransforms();
    // Builds what a collider's shape keeps for the run (a mesh's collision
    // tree) before it first joins: scene preparation calls it.
    static void Prepare(const Collider& c);
    // Colliders in the world now, and contacts being reported.
    static int ColliderCount();
    static int ContactCount();
};

}  // namespace ec
