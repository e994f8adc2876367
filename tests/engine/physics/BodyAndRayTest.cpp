#include <functional>
#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineFixture.h"

namespace ec {
namespace {

constexpr float kEps = 1e-4f;

void Step() { Physics::Simulate(Time::kFixedDeltaTime); }

using Bodies = test::EngineFixture;

TEST_F(Bodies, MovesWaitForTheStepAndTheLastRequestWins) {
    GameObject& o = GameObject::Create("Tool");
    auto& rb = o.AddComponent<Rigidbody>();
    rb.MovePosition({0, 0, 1});
    rb.MovePosition({0, 0, 2});
    rb.MoveRotation(Transform::EulerToQuat({0, 0, 10}));
    EXPECT_EQ(rb.Position(), glm::vec3(0.0f));
    Step();
    EXPECT_NEAR(o.GetTransform().Position().z, 2.0f, kEps);
    EXPECT_NEAR(o.GetTransform().EulerAngles().z, 10.0f, 1e-3f);
    EXPECT_NEAR(rb.Velocity().z, 2.0f / Time::kFixedDeltaTime, 1e-2f);

    // A teleport is at once and drops the pending move.
    rb.MovePosition({0, 0, 5});
    rb.SetPosition({1, 1, 0});
    EXPECT_EQ(rb.Position(), glm::vec3(1, 1, 0));
    Step();
    EXPECT_EQ(rb.Position(), glm::vec3(1, 1, 0));
    EXPECT_EQ(rb.Velocity(), glm::vec3(0.0f));  // a step without a move stops the body
}

TEST_F(Bodies, AngularVelocityIsTheTurnOverTheStepClampedToTheMaximum) {
    GameObject& o = GameObject::Create("Tool");
    auto& rb = o.AddComponent<Rigidbody>();
    rb.maxAngularVelocity = 100.0f;
    // 1 degree about world z in one step: 0.8727 rad/s.
    rb.MoveRotation(Transform::EulerToQuat({0, 0, 1}) * rb.Rotation());
    const float expected = glm::radians(1.0f) / Time::kFixedDeltaTime;
    EXPECT_NEAR(rb.AngularVelocity().z, expected, 1e-3f);
    EXPECT_NEAR(glm::length(rb.AngularVelocity()), expected, 1e-3f);

    // 90 degrees is far above a cap of 7 rad/s: the turn is made, the
    // velocity reports the cap along the turn's axis.
    rb.maxAngularVelocity = 7.0f;
    rb.MoveRotation(Transform::EulerToQuat({0, 0, -90}) * rb.Rotation());
    EXPECT_NEAR(glm::length(rb.AngularVelocity()), 7.0f, 1e-4f);
    EXPECT_LT(rb.AngularVelocity().z, 0.0f);
    Step();
    EXPECT_NEAR(o.GetTransform().EulerAngles().z, 360.0f - 90.0f, 1e-2f);
    rb.SetAngularVelocity({0, 0, 50});
    EXPECT_NEAR(rb.AngularVelocity().z, 7.0f, 1e-5f);
    Step();
    EXPECT_EQ(rb.AngularVelocity(), glm::vec3(0.0f));
}

TEST_F(Bodies, InactiveBodyKeepsNoMoves) {
    GameObject& o = GameObject::Create("Tool");
    auto& rb = o.AddComponent<Rigidbody>();
    rb.MovePosition({0, 0, 3});
    o.SetActive(false);
    Step();
    o.SetActive(true);
    Step();
    EXPECT_EQ(o.GetTransform().Position(), glm::vec3(0.0f));
}

// A unit quad in the xy plane, facing -z, two triangles.
std::shared_ptr<const TriangleMesh> Quad() {
    auto m = std::make_shared<TriangleMesh>();
    m->positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    m->indices = {0, 2, 1, 0, 3, 2};
    return m;
}

class Rays : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ear = &GameObject::Create("Ear");
        ear->SetTag("Ear");
        ear->SetLayer(9);
        ear->GetTransform().SetPosition({0, 0, 5});
        ear->AddComponent<MeshCollider>().SetMesh(Quad());
        pimple = &GameObject::Create("Pimple");
        pimple->GetTransform().SetPosition({0, 0, 3});
        pimple->AddComponent<SphereCollider>().SetRadius(0.5f);
        trigger = &GameObject::Create("Tip");
        trigger->GetTransform().SetPosition({0, 0, 1});
        auto& t = trigger->AddComponent<SphereCollider>();
        t.SetIsTrigger(true);
    }
    GameObject* ear = nullptr;
    GameObject* pimple = nullptr;
    GameObject* trigger = nullptr;
};

TEST_F(Rays, NearestSolidColliderWithPointNormalDistance) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, Physics::kDefaultRaycastLayers, hit));
    EXPECT_EQ(hit.gameObject, pimple);  // the trigger in front is skipped
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, Physics::kDefaultRaycastLayers, hit, true));
    EXPECT_EQ(hit.gameObject, trigger);

    // Short rays stop before the pimple; zero directions hit nothing.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 2.4f, Physics::kDefaultRaycastLayers, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 20.0f, Physics::kDefaultRaycastLayers, hit));
}

TEST_F(Rays, TriangleMeshByLayerMaskFromEitherSide) {
    RaycastHit hit;
    const std::int32_t earOnly = 1 << 9;
    ASSERT_TRUE(Physics::Raycast({0.2f, 0.1f, 0}, {0, 0, 1}, 20.0f, earOnly, hit));
    EXPECT_EQ(hit.gameObject, ear);
    EXPECT_EQ(hit.collider, ear->GetComponent<MeshCollider>());
    EXPECT_NEAR(hit.point.z, 5.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    // From behind the normal faces the ray too.
    ASSERT_TRUE(Physics::Raycast({0.2f, 0.1f, 9}, {0, 0, -1}, 20.0f, earOnly, hit));
    EXPECT_NEAR(hit.normal.z, 1.0f, 1e-4f);
    // Beside the quad; then the scaled quad is wide enough.
    EXPECT_FALSE(Physics::Raycast({0.8f, 0, 0}, {0, 0, 1}, 20.0f, earOnly, hit));
    ear->GetTransform().SetLocalScale({2, 2, 1});
    EXPECT_TRUE(Physics::Raycast({0.8f, 0, 0}, {0, 0, 1}, 20.0f, earOnly, hit));
    // Layer 9 left out of the mask: nothing behind the pimple.
    EXPECT_FALSE(Physics::Raycast({0.8f, 0, 0}, {0, 0, 1}, 20.0f, Physics::kAllLayers & ~earOnly, hit));
}

TEST_F(Rays, SeesObjectsWhereTheyAreNowNotAtTheLastStep) {
    RaycastHit hit;
    pimple->GetTransform().SetPosition({3, 0, 3});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, Physics::kDefaultRaycastLayers, hit));
    EXPECT_EQ(hit.gameObject, ear);
    pimple->GetComponent<SphereCollider>()->SetEnabled(false);
    pimple->GetTransform().SetPosition({0, 0, 3});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, Physics::kDefaultRaycastLayers, hit));
    EXPECT_EQ(hit.gameObject, ear);  // a disabled collider does not block
}

// The physics reads a collider again only when its transform or a parent
// moved or one of its fields was set: every kind of change must reach the
// next ray cast, with no step between, and a cast in between must not keep a
// stale pose.
TEST_F(Rays, EveryKindOfMoveReachesTheNextRay) {
    GameObject& top = GameObject::Create("Top");
    GameObject& holder = GameObject::Create("Holder", &top.GetTransform());
    pimple->GetTransform().SetParent(&holder.GetTransform());
    GameObject& other = GameObject::Create("Other");
    other.GetTransform().SetPosition({3, 0, 0});
    auto& sphere = *pimple->GetComponent<SphereCollider>();
    // A second collider on the same object, taken off again: the first still follows.
    auto& box = pimple->AddComponent<BoxCollider>();
    box.SetSize({0.1f, 0.1f, 0.1f});
    box.SetCenter({0, 3, 0});
    const GameObject* none = nullptr;
    struct Case {
        const char* what;
        std::function<void()> change;
        const GameObject* first;  // the first solid object on the ray along +z from the origin
    };
    const Case cases[] = {
        {"parent moved away", [&] { holder.GetTransform().SetPosition({3, 0, 0}); }, ear},
        {"parent moved back", [&] { holder.GetTransform().SetPosition({0, 0, 0}); }, pimple},
        {"parent turned", [&] { holder.GetTransform().SetRotation(Transform::EulerToQuat({0, 90, 0})); }, ear},
        {"parent turned back", [&] { holder.GetTransform().SetRotation(glm::quat(1, 0, 0, 0)); }, pimple},
        {"parent scaled to zero", [&] { holder.GetTransform().SetLocalScale(glm::vec3(0.0f)); }, ear},
        {"parent scaled back", [&] { holder.GetTransform().SetLocalScale(glm::vec3(1.0f)); }, pimple},
        {"re-parented, local pose kept", [&] { pimple->GetTransform().SetParent(&other.GetTransform(), false); }, ear},
        {"back, world pose kept", [&] { pimple->GetTransform().SetParent(&holder.GetTransform()); }, ear},
        {"then placed by world position", [&] { pimple->GetTransform().SetPosition({0, 0, 3}); }, pimple},
        {"own local position", [&] { pimple->GetTransform().SetLocalPosition({0, 5, 3}); }, ear},
        {"translated back", [&] { pimple->GetTransform().Translate({0, -5, 0}, Space::World); }, pimple},
        {"object deactivated", [&] { pimple->SetActive(false); }, ear},
        {"moved while inactive, activated", [&] { pimple->GetTransform().SetPosition({0, 0, 2}); pimple->SetActive(true); }, pimple},
        {"field changed by code", [&] { sphere.SetRadius(0.0f); }, ear},
        {"field back", [&] { sphere.SetRadius(0.5f); }, pimple},
        {"centre moved by code", [&] { sphere.SetCenter({0, 2, 0}); }, ear},
        {"centre back", [&] { sphere.SetCenter({0, 0, 0}); }, pimple},
        {"made a trigger", [&] { sphere.SetIsTrigger(true); }, ear},
        {"solid again", [&] { sphere.SetIsTrigger(false); }, pimple},
        {"the parent's parent moved away", [&] { top.GetTransform().SetPosition({0, 4, 0}); }, ear},
        {"the second collider taken off, the parent's parent back", [&] {
             box.SetEnabled(false);
             top.GetTransform().SetPosition({0, 0, 0});
         }, pimple},
        {"the second collider back, its centre on the ray", [&] {
             box.SetEnabled(true);
             box.SetCenter({0, 0, -1});
         }, pimple},
        {"a new parent moved after the re-parenting", [&] {
             pimple->GetTransform().SetParent(&other.GetTransform());
             other.GetTransform().SetPosition({3, 3, 0});
         }, ear},
        {"and back", [&] { other.GetTransform().SetPosition({3, 0, 0}); }, pimple},
        {"ear moved behind the origin", [&] { pimple->SetActive(false); ear->GetTransform().SetPosition({0, 0, -5}); }, none},
    };
    RaycastHit hit;
    for (const Case& c : cases) {
        c.change();
        const bool any = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, Physics::kDefaultRaycastLayers, hit);
        EXPECT_EQ(any ? hit.gameObject : nullptr, c.first) << c.what;
        // A second cast with nothing changed gives the same.
        EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, Physics::kDefaultRaycastLayers, hit), any) << c.what;
    }
    // The last move is seen by the step too: the pimple, back and active, meets the trigger.
    pimple->SetActive(true);
    pimple->GetTransform().SetPosition({0, 0, 1});
    Step();
    EXPECT_EQ(Physics::ContactCount(), 1) << "a moved collider is seen by the next step";
}

TEST_F(Rays, IgnoreRaycastLayerOriginInsideAndRaycastAll) {
    RaycastHit hit;
    // From inside the pimple the ray passes out of it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 3}, {0, 0, 1}, 20.0f, Physics::kDefaultRaycastLayers, hit));
    EXPECT_EQ(hit.gameObject, ear);

    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 20.0f, Physics::kDefaultRaycastLayers, true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject, trigger);
    EXPECT_EQ(all[1].gameObject, pimple);
    EXPECT_EQ(all[2].gameObject, ear);
    EXPECT_NEAR(all[1].distance, 2.5f, 1e-3f);

    pimple->SetLayer(Physics::kIgnoreRaycastLayer);
    all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].gameObject, ear);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20.0f, Physics::kAllLayers));
    EXPECT_EQ(hit.gameObject, pimple);
}

// The mesh of a collider can come from another component of its object (the
// renderer's mesh filter) or a registered name.
class QuadSource : public Component, public TriangleMeshSource {
    EC_COMPONENT(QuadSource)
public:
    std::shared_ptr<const TriangleMesh> SharedTriangleMesh() const override { return mesh; }
    std::shared_ptr<const TriangleMesh> mesh = Quad();
};

TEST_F(Bodies, MeshColliderTakesItsObjectsMeshOrANamedOne) {
    GameObject& a = GameObject::Create("A");
    a.AddComponent<QuadSource>();
    a.GetTransform().SetPosition({0, 0, 2});
    a.AddComponent<MeshCollider>();
    TriangleMeshes::Register("TestQuad", [] { return Quad(); });
    GameObject& b = GameObject::Create("B");
    b.GetTransform().SetPosition({5, 0, 2});
    b.AddComponent<MeshCollider>().SetMeshName("TestQuad");  // taken up at the next sync
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject, &a);
    ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject, &b);
    // The object's mesh is followed: gone from its source, gone from the next ray.
    a.GetComponent<QuadSource>()->mesh = nullptr;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    a.GetComponent<QuadSource>()->mesh = Quad();
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

// Mesh trees are kept for the run while their mesh lives: a collider made
// again on the same mesh reuses it, and a new mesh (even one made where a
// freed one was) is never answered with an old tree.
TEST_F(Bodies, MeshTreesAreKeptPerMeshAndNeverStale) {
    auto quad = Quad();
    RaycastHit hit;
    for (int i = 0; i < 3; ++i) {
        GameObject& a = GameObject::Create("Canal");
        a.GetTransform().SetPosition({0, 0, 2});
        a.AddComponent<MeshCollider>().SetMesh(quad);
        ASSERT_TRUE(Physics::Raycast({0.2f, 0, 0}, {0, 0, 1}, hit)) << i;
        EXPECT_EQ(hit.gameObject, &a);
        GameObject::Destroy(a);
        Frames(1);
    }
    quad.reset();
    for (float width : {1.0f, 4.0f, 8.0f}) {
        auto m = std::make_shared<TriangleMesh>(*Quad());
        for (auto& p : m->positions) p *= width;
        GameObject& b = GameObject::Create("Canal");
        b.GetTransform().SetPosition({0, 0, 2});
        b.AddComponent<MeshCollider>().SetMesh(m);
        m.reset();
        EXPECT_EQ(Physics::Raycast({0.45f * width, 0, 0}, {0, 0, 1}, hit), true) << width;
        EXPECT_EQ(Physics::Raycast({0.55f * width, 0, 0}, {0, 0, 1}, hit), false) << width;
        GameObject::Destroy(b);
        Frames(1);
    }
}

TEST_F(Bodies, BrokenMeshIsReportedAndTakesNoPart) {
    auto bad = std::make_shared<TriangleMesh>();
    bad->positions = {{0, 0, 0}, {1, 0, 0}};
    bad->indices = {0, 1, 2};
    GameObject& a = GameObject::Create("A");
    a.AddComponent<MeshCollider>().SetMesh(bad);
    log::ResetCounts();
    Step();
    EXPECT_EQ(log::Count(log::Level::Error), 1);
    Step();
    EXPECT_EQ(log::Count(log::Level::Error), 1);  // once, not every step
    EXPECT_EQ(Physics::ColliderCount(), 0);
}

}  // namespace
}  // namespace ec
