/*
 * Checks that a published spawn request puts a pooled particle effect in place and starts it, and
 * that the effect later switches itself off. The first group writes its own small templates and
 * pool settings, prefills the pool and loads a scene whose spawner lists those templates; the
 * files must be written before the pool and the loader read them. A request returns nothing, so
 * the tests look for the resulting copies under the pool's container. The last group runs the same
 * path on the game's own templates.
 */
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <nlohmann/json.hpp>
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/core/PubSubManager.h"
#include "framework/pooling/PoolingManager.h"
#include "game/presentation/PimpleExplosionDrawRotation.h"
#include "game/presentation/SpawnVfxManager.h"
#include "tests/support/EngineFixture.h"

namespace ec::game {
namespace {
using nlohmann::json;

// Records where its object stands each time it is switched on.
class EnablePositionProbe : public Component {
    EC_COMPONENT(EnablePositionProbe)
public:
    std::vector<glm::vec3> seen;
    // Reads the position during the switch-on itself, so a copy moved only afterwards would leave
    // its old place in the list.
    void OnEnable() override { seen.push_back(GetTransform().Position()); }
};
EC_REGISTER_COMPONENT(EnablePositionProbe);

// Builds a template whose kind decides which requests it answers. The 30 degree roll differs from
// identity, so a test can recognise a rotation that was left alone.
json Effect(const std::string& name, const std::string& kind, json extra = json::array()) {
    // The burst is over after about 0.2 + 0.1 = 0.3 s, some 18 frames at 60 a second, and then
    // switches its object off. The 40 frame waits in the tests outlast that.
    json components = {{{"type", "ParticleSystem"}, {"duration", 0.2}, {"startLifetime", 0.1}, {"burstCount", 4},
                        {"stopAction", "Disable"}},
                       {{"type", "VfxTypeController"}, {"vfx", name}, {"vfxType", kind}},
                       {{"type", "EnablePositionProbe"}}};
    for (auto& c : extra) components.push_back(c);
    return {{"name", name}, {"rotation", {0, 0, 30}}, {"components", components}};
}

class Effects : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        WriteAsset("Effects/Hit", Effect("Hit", "PimpleHit"));
        WriteAsset("Effects/Burst", Effect("Burst", "PimpleExplosion", {{{"type", "PimpleExplosionDrawRotation"}}}));
        // Only Hit is prefilled, with one copy. Burst has none until its first request.
        WriteAsset("Pooling System/Settings", {{"objectsToPool", {{{"objectToPool", "Effects/Hit"}, {"minimumPooledAmount", 1}}}}});
        fw::PoolingManager::InitializePool();
        json doc = {{"name", "Fx Test"},
                    {"objects",
                     {{{"name", "Spawner"},
                       {"components", {{{"type", "SpawnVfxManager"}, {"vfxTypesList", {"Effects/Hit", "Effects/Burst"}}}}}}}}};
        SceneLoader::LoadScene(std::make_shared<json>(std::move(doc)), "Fx Test.json", TheWorld().ActiveScene());
        Frames(1);
    }
    // The spawner has handled the request by the time this returns, so tests can check the copy
    // without running a frame.
    static void Spawn(VfxType type, glm::vec3 at, glm::vec3 rotation = glm::vec3(0.0f)) {
        fw::PubSubManager::Publish(SpawnVfxEvent{type, at, rotation});
    }
    // Finds copies by name, active or not, in the order of the container's children. Tests index
    // the result and count on newer copies coming later.
    static std::vector<GameObject*> Copies(const std::string& name) {
        std::vector<GameObject*> out;
        for (Transform* t : fw::PoolingManager::PoolContainer()->Children())
            if (t->GetGameObject().Name() == name) out.push_back(&t->GetGameObject());
        return out;
    }
};

TEST_F(Effects, TwoRequestsInOneFrameGiveTwoPlayingCopies) {
    GameObject* prefilled = Copies("Hit").at(0);
    Spawn(VfxType::PimpleHit, {0, 0.5f, 1});
    EXPECT_TRUE(prefilled->ActiveSelf());  // the copy the pool settings made in advance
    // The only copy is in use now, so this request needs a second one.
    Spawn(VfxType::PimpleHit, {0, -0.5f, 2});
    auto copies = Copies("Hit");
    ASSERT_EQ(copies.size(), 2u);
    for (GameObject* c : copies) {
        EXPECT_TRUE(c->ActiveSelf());
        EXPECT_TRUE(c->GetComponent<ParticleSystem>()->IsPlaying());
    }
    EXPECT_NE(copies[0]->GetTransform().Position(), copies[1]->GetTransform().Position());
}

TEST_F(Effects, AReusedCopyIsMovedBeforeItStartsAndKeepsItsRotation) {
    Spawn(VfxType::PimpleHit, {0.1f, 0.2f, 0.3f}, {90, 0, 0});
    GameObject* copy = Copies("Hit").at(0);
    const glm::quat rotation = copy->GetTransform().Rotation();
    Frames(40);  // played out: the copy has switched itself off
    ASSERT_FALSE(copy->ActiveSelf());
    // The pool passes over a copy the first time it sees it back, then reuses it.
    Spawn(VfxType::PimpleHit, {0, 0, 1});
    Frames(40);
    Spawn(VfxType::PimpleHit, {0.4f, 0.5f, 0.6f}, {0, 45, 0});
    ASSERT_EQ(Copies("Hit").size(), 2u);
    auto& seen = copy->GetComponent<EnablePositionProbe>()->seen;
    // One entry each from the first and third requests; the second went to another copy. Had the
    // object been switched on before it was moved, seen[1] would still be (0.1, 0.2, 0.3).
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], glm::vec3(0.4f, 0.5f, 0.6f));
    EXPECT_NEAR(glm::dot(copy->GetTransform().Rotation(), rotation), 1.0f, 1e-5f);  // the request's rotation is not applied
}

TEST_F(Effects, TheBurstFacesTheCanalAxisFromWhereItSpawns) {
    // Only x and y matter: (3, 4) lies 5 from the axis, so up is -(3, 4) / 5 = (-0.6, -0.8), with
    // z at 0.
    Spawn(VfxType::PimpleExplosion, {3, 4, 1.5f});
    GameObject* burst = Copies("Burst").at(0);
    const glm::vec3 up = burst->GetTransform().Up();
    EXPECT_NEAR(up.x, -0.6f, 1e-4f);
    EXPECT_NEAR(up.y, -0.8f, 1e-4f);
    EXPECT_NEAR(up.z, 0.0f, 1e-4f);
    // On the axis the direction is undefined: the rotation is left alone.
    Spawn(VfxType::PimpleExplosion, {0, 0, 2});
    // The first burst is still active, so this one is a new copy at index 1.
    GameObject* onAxis = Copies("Burst").at(1);
    EXPECT_NEAR(glm::dot(onAxis->GetTransform().Rotation(), Transform::EulerToQuat({0, 0, 30})), 1.0f, 1e-5f);
}

TEST_F(Effects, AKindWithoutTemplateSpawnsNothing) {
    Spawn(VfxType::None, {0, 0, 0});
    EXPECT_FALSE(Copies("Hit").at(0)->ActiveSelf());
    EXPECT_TRUE(Copies("Burst").empty());
}

TEST_F(Effects, AnEntryWithoutAnEffectTemplateStopsTheLoad) {
    // Plain exists but carries no components, and Missing is never written. Both must fail while
    // the scene loads, not at the first request.
    WriteAsset("Effects/Plain", {{"name", "Plain"}});
    for (const char* path : {"Effects/Plain", "Effects/Missing"}) {
        json doc = {{"name", "Bad"},
                    {"objects", {{{"name", "Spawner 2"}, {"components", {{{"type", "SpawnVfxManager"}, {"vfxTypesList", {path}}}}}}}}};
        EXPECT_THROW(SceneLoader::LoadScene(std::make_shared<json>(doc), "Bad.json", TheWorld().ActiveScene()), DataError) << path;
    }
}

}  // namespace
}  // namespace ec::game

namespace ec::game {
namespace {

// The game's own effect templates and pool settings.
class GameEffects : public test::EngineFixture {};

TEST_F(GameEffects, TheAuthoredEffectsArePrefilledPlayAndSwitchThemselvesOff) {
    fw::PoolingManager::InitializePool();
    json doc = {{"name", "Fx"},
                {"objects",
                 {{{"name", "Spawner"},
                   {"components",
                    {{{"type", "SpawnVfxManager"}, {"vfxTypesList", {"Effects/Pimple Hit", "Effects/Pimple Explosion"}}}}}}}}};
    SceneLoader::LoadScene(std::make_shared<json>(std::move(doc)), "Fx.json", TheWorld().ActiveScene());
    Frames(1);
    // Counted before the requests, so an equal count afterwards shows that prefilled copies served
    // both.
    const std::size_t made = fw::PoolingManager::PoolContainer()->ChildCount();
    ASSERT_GE(made, 2u);  // made in advance from "Pooling System/Settings"
    fw::PubSubManager::Publish(SpawnVfxEvent{VfxType::PimpleHit, {0, 0.5f, 1}, {0, 1, 0}});
    fw::PubSubManager::Publish(SpawnVfxEvent{VfxType::PimpleExplosion, {0.5f, 0, 1}, {}});
    EXPECT_EQ(fw::PoolingManager::PoolContainer()->ChildCount(), made);  // nothing new was made
    int active = 0;
    // Goes through every copy whatever its template, so a stray active one would push the count
    // past 2.
    for (Transform* t : fw::PoolingManager::PoolContainer()->Children())
        if (t->GetGameObject().ActiveSelf()) {
            ++active;
            EXPECT_TRUE(t->GetGameObject().GetComponent<ParticleSystem>()->IsPlaying()) << t->GetGameObject().Name();
        }
    EXPECT_EQ(active, 2);
    Frames(120);  // two seconds: both have played out
    for (Transform* t : fw::PoolingManager::PoolContainer()->Children())
        EXPECT_FALSE(t->GetGameObject().ActiveSelf()) << t->GetGameObject().Name();
}

}  // namespace
}  // namespace ec::game
