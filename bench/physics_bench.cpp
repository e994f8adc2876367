// Physics costs on an ear-sized scene: one ear mesh (a tube of ~2,300
// triangles), 60 solid element spheres and one moving instrument trigger.
// BM_PhysicsStep: one Physics::Simulate with the instrument moving through the
// elements (target: well under 50 us). BM_PhysicsRaycast: one laser ray that
// crosses the elements to the ear (target: a few us).
#include <cmath>
#include <memory>
#include <benchmark/benchmark.h>
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace ec {
namespace {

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
            const auto b = static_cast<std::uint32_t>(j * around + (i + 1) % around);
            const auto c = a + static_cast<std::uint32_t>(around), d = b + static_cast<std::uint32_t>(around);
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        }
    return m;
}

struct EarScene {
    Engine engine{EngineConfig{}};
    Rigidbody* tool = nullptr;

    EarScene() {
        GameObject& ear = GameObject::Create("Ear");
        ear.AddComponent<MeshCollider>().SetMesh(Tube(48, 24));
        for (int i = 0; i < 60; ++i) {
            GameObject& e = GameObject::Create("Element");
            const float a = 0.7f * static_cast<float>(i);
            e.transform().SetPosition({0.8f * std::cos(a), 0.8f * std::sin(a), 0.06f * static_cast<float>(i)});
            e.AddComponent<SphereCollider>().radius = 0.08f;
        }
        GameObject& body = GameObject::Create("Tool");
        tool = &body.AddComponent<Rigidbody>();
        GameObject& tip = GameObject::Create("Tip", &body.transform());
        tip.transform().SetLocalPosition({0.8f, 0, 0});
        auto& s = tip.AddComponent<SphereCollider>();
        s.radius = 0.15f;
        s.isTrigger = true;
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    EarScene scene;
    float z = 0.0f;
    for (auto _ : state) {
        z = z > 3.6f ? 0.0f : z + 0.01f;
        scene.tool->MovePosition({0, 0, z});
        scene.tool->MoveRotation(Transform::EulerToQuat({0, 0, z * 40.0f}));
        Physics::Simulate(Time::kFixedDeltaTime);
    }
}
BENCHMARK(BM_PhysicsStep);

void BM_PhysicsRaycast(benchmark::State& state) {
    EarScene scene;
    Physics::Simulate(Time::kFixedDeltaTime);
    RaycastHit hit;
    for (auto _ : state) {
        const bool any = Physics::Raycast({0, 0, -1}, {0.2f, 0.0f, 1.0f}, 20.0f, Physics::kDefaultRaycastLayers, hit);
        benchmark::DoNotOptimize(any);
    }
}
BENCHMARK(BM_PhysicsRaycast);

}  // namespace
}  // namespace ec
