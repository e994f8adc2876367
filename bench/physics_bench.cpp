// Physics costs on an ear-sized scene: one ear mesh (a tube of ~2,300
// triangles), N solid element spheres (60, as in a level, and 600) and one
// moving instrument trigger.
// BM_PhysicsStep: one Physics::Simulate with the instrument moving through the
// elements (target: well under 50 us). BM_PhysicsRaycast: one laser ray that
// crosses the elements to the ear, beside BM_BulletRayTest, Bullet's own
// rayTest of the same ray on the same world (target: within 1.5x of it).
// BM_PhysicsRaycastAfterMove: the same ray after the instrument moved, so the
// ray cast brings that one collider to its new pose first.
#include <cmath>
#include <memory>
#include <vector>
#include <btBulletCollisionCommon.h>
#include <benchmark/benchmark.h>
#include "engine/main/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TriangleMesh.h"

namespace ec {
namespace {

// Builds a tube of radius 1 about the z axis, from z = 0 to 4, open at both ends. Tube(48, 24)
// gives 25 rings of 48 vertices, 1,200 in all, and 48 * 24 * 2 = 2,304 triangles.
std::shared_ptr<const TriangleMesh> Tube(int around, int along) {
    auto m = std::make_shared<TriangleMesh>();
    for (int j = 0; j <= along; ++j)
        for (int i = 0; i < around; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(around);
            m->positions.push_back({std::cos(a), std::sin(a), 4.0f * static_cast<float>(j) / static_cast<float>(along)});
        }
    for (int j = 0; j < along; ++j)
        for (int i = 0; i < around; ++i) {
            const auto a = static_cast<std::uint32_t>(j * around + i);
            // The modulo closes the ring: after its vertex 47 comes its vertex 0, not the first of
            // the next ring. The last ring starts no quads, because c and d lie one ring further
            // on; the largest index is 23 * 48 + 47 + 48 = 1199.
            const auto b = static_cast<std::uint32_t>(j * around + (i + 1) % around);
            const auto c = a + static_cast<std::uint32_t>(around), d = b + static_cast<std::uint32_t>(around);
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        }
    return m;
}

// The ray of the raycast benchmarks.
const glm::vec3 kOrigin{0, 0, -1};
// Its length is about 1.02, not 1, so the Bullet benchmarks normalize it before scaling by
// kDistance; otherwise their ray would be about 20.4 long instead of 20.
const glm::vec3 kDirection{0.2f, 0.0f, 1.0f};
constexpr float kDistance = 20.0f;

struct EarScene {
    Engine engine{EngineConfig{}};
    Rigidbody* tool = nullptr;

    explicit EarScene(int elements) {
        GameObject& ear = GameObject::Create("Ear");
        ear.AddComponent<MeshCollider>().SetMesh(Tube(48, 24));
        for (int i = 0; i < elements; ++i) {
            GameObject& e = GameObject::Create("Element");
            // The elements wind in a spiral at radius 0.8, spread over 3.6 in z whatever their
            // number. Nine steps of 0.7 rad make about one turn, so elements i and i + 9 nearly
            // line up: 0.54 apart in z with 60 elements, but 0.054 with 600, where spheres of
            // radius 0.08 overlap.
            const float a = 0.7f * static_cast<float>(i);
            const float z = 3.6f * static_cast<float>(i) / static_cast<float>(elements);
            e.GetTransform().SetPosition({0.8f * std::cos(a), 0.8f * std::sin(a), z});
            e.AddComponent<SphereCollider>().SetRadius(0.08f);
        }
        GameObject& body = GameObject::Create("Tool");
        tool = &body.AddComponent<Rigidbody>();
        // The sphere hangs on a child 0.8 off the axis, so turning the body carries it round the
        // ring of elements. It reaches out to 0.8 + 0.15 = 0.95, just inside the wall.
        GameObject& tip = GameObject::Create("Tip", &body.GetTransform());
        tip.GetTransform().SetLocalPosition({0.8f, 0, 0});
        auto& s = tip.AddComponent<SphereCollider>();
        s.SetRadius(0.15f);
        s.SetIsTrigger(true);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    EarScene scene(static_cast<int>(state.range(0)));
    float z = 0.0f;
    for (auto _ : state) {
        z = z > 3.6f ? 0.0f : z + 0.01f;
        scene.tool->MovePosition({0, 0, z});
        // The turn grows with z; without it the tip would pass only the elements near angle 0.
        scene.tool->MoveRotation(Transform::EulerToQuat({0, 0, z * 40.0f}));
        Physics::Simulate(Time::kFixedDeltaTime);
    }
}
BENCHMARK(BM_PhysicsStep)->ArgName("elements")->Arg(60)->Arg(600);

void BM_PhysicsRaycast(benchmark::State& state) {
    EarScene scene(static_cast<int>(state.range(0)));
    // One step before the timing, as in BM_BulletRayTest, so that both cast their ray into a world
    // in the same state.
    Physics::Simulate(Time::kFixedDeltaTime);
    RaycastHit hit;
    for (auto _ : state) {
        const bool any = Physics::Raycast(kOrigin, kDirection, kDistance, Physics::kDefaultRaycastLayers, hit);
        benchmark::DoNotOptimize(any);
    }
}
BENCHMARK(BM_PhysicsRaycast)->ArgName("elements")->Arg(60)->Arg(600);

void BM_BulletRayTest(benchmark::State& state) {
    EarScene scene(static_cast<int>(state.range(0)));
    Physics::Simulate(Time::kFixedDeltaTime);
    const btVector3 from(kOrigin.x, kOrigin.y, kOrigin.z);
    const glm::vec3 end = kOrigin + glm::normalize(kDirection) * kDistance;
    const btVector3 to(end.x, end.y, end.z);
    for (auto _ : state) {
        // Made anew for each ray: the callback keeps the closest hit fraction so far, and a reused
        // one would cut the next ray short at the last hit.
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        ThePhysics().CollisionWorld().rayTest(from, to, cb);
        benchmark::DoNotOptimize(cb.m_closestHitFraction);
    }
}
BENCHMARK(BM_BulletRayTest)->ArgName("elements")->Arg(60)->Arg(600);

// The floor: Bullet alone, a fresh btCollisionWorld holding the same shapes
// at the same poses (the tube's tree, the element spheres, the instrument's
// trigger), with no step taken: every box as tight as Bullet makes it.
struct FreshBulletWorld {
    // The order of these members matters: world holds pointers to the three before it, so they
    // must be built earlier and destroyed later.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    // Must outlive the shape: Bullet's vertex array keeps pointers into these vectors and copies
    // nothing.
    std::shared_ptr<const TriangleMesh> mesh = Tube(48, 24);
    btTriangleIndexVertexArray triangles;
    std::unique_ptr<btBvhTriangleMeshShape> tube;
    btSphereShape element{0.08f}, tip{0.15f};
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    explicit FreshBulletWorld(int elements) {
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(mesh->indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
        part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
        part.m_numVertices = static_cast<int>(mesh->positions.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->positions.data());
        part.m_vertexStride = sizeof(glm::vec3);
        part.m_vertexType = PHY_FLOAT;
        triangles.addIndexedMesh(part, PHY_INTEGER);
        // The constructor builds the tree at once, so the mesh part has to be added before it.
        tube = std::make_unique<btBvhTriangleMeshShape>(&triangles, true);
        Add(*tube, {0, 0, 0});
        for (int i = 0; i < elements; ++i) {
            const float a = 0.7f * static_cast<float>(i);
            const float z = 3.6f * static_cast<float>(i) / static_cast<float>(elements);
            Add(element, {0.8f * std::cos(a), 0.8f * std::sin(a), z});
        }
        Add(tip, {0.8f, 0, 0});
    }
    // objects is declared after world and so is destroyed first; without the removal, world's
    // destructor would go through pointers to freed objects.
    ~FreshBulletWorld() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    void Add(btCollisionShape& shape, const btVector3& at) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&shape);
        // Bullet computes an object's box as it is added, and no step follows to refresh it, so
        // the pose has to be set first.
        o->getWorldTransform().setOrigin(at);
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
    }
};

void BM_BulletFreshWorldRayTest(benchmark::State& state) {
    FreshBulletWorld fresh(static_cast<int>(state.range(0)));
    const btVector3 from(kOrigin.x, kOrigin.y, kOrigin.z);
    const glm::vec3 end = kOrigin + glm::normalize(kDirection) * kDistance;
    const btVector3 to(end.x, end.y, end.z);
    for (auto _ : state) {
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        fresh.world.rayTest(from, to, cb);
        benchmark::DoNotOptimize(cb.m_closestHitFraction);
    }
}
BENCHMARK(BM_BulletFreshWorldRayTest)->ArgName("elements")->Arg(60)->Arg(600);

void BM_PhysicsRaycastAfterMove(benchmark::State& state) {
    EarScene scene(static_cast<int>(state.range(0)));
    Physics::Simulate(Time::kFixedDeltaTime);
    RaycastHit hit;
    float z = 0.0f;
    for (auto _ : state) {
        z = z > 3.6f ? 0.0f : z + 0.01f;
        // Each iteration gives a new z, so the ray meets a moved tool every time. The tip stays at
        // angle 0, x = 0.8, and the ray is at x = 0.8 when z = 3, so the tip passes across the ray
        // once in each run along the tube.
        scene.tool->SetPosition({0, 0, z});
        const bool any = Physics::Raycast(kOrigin, kDirection, kDistance, Physics::kDefaultRaycastLayers, hit);
        benchmark::DoNotOptimize(any);
    }
}
BENCHMARK(BM_PhysicsRaycastAfterMove)->ArgName("elements")->Arg(60)->Arg(600);

}  // namespace
}  // namespace ec

