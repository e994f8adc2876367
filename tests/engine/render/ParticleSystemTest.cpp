// CPU particles in headless frames: bursts, rate, lifetime, looping, stop
// actions, children, and the same particles for the same seed.
#include <gtest/gtest.h>
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineFixture.h"

namespace ec::test {
namespace {

class ParticleSystemTest : public EngineFixture {
protected:
    ParticleSystem& Make(const std::string& name, float duration = 0.5f, float lifetime = 0.3f) {
        GameObject& o = GameObject::Create(name);
        o.SetActive(false);  // set up before OnEnable plays it
        auto& ps = o.AddComponent<ParticleSystem>();
        ps.duration = duration;
        // Equal lower and upper bounds take the chance out of the lifetime, so tests can count
        // frames exactly.
        ps.startLifetime = {lifetime, lifetime};
        ps.startSpeed = {1.0f, 2.0f};
        ps.bursts = {{0.0f, 12}};
        return ps;
    }
    // Copies the positions out, so they can still be compared after the engine that owned the
    // particles is gone.
    static std::vector<glm::vec3> Positions(const ParticleSystem& ps) {
        std::vector<glm::vec3> out;
        for (const Particle& p : ps.Particles()) out.push_back(p.position);
        return out;
    }
};

TEST_F(ParticleSystemTest, ABurstPlaysOutAndTheSystemSwitchesItsObjectOff) {
    ParticleSystem& ps = Make("Hit");
    ps.stopAction = StopAction::Disable;
    ps.GetGameObject().SetActive(true);
    EXPECT_TRUE(ps.IsPlaying());
    // Switching the object on starts the system, but particles appear only when a frame runs.
    EXPECT_EQ(ps.ParticleCount(), 0);
    Frames(1);
    EXPECT_EQ(ps.ParticleCount(), 12);  // the burst at time 0
    Frames(19);                         // past 0.3 s: every particle has lived its life
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_TRUE(ps.IsPlaying());        // still emitting until the duration ends
    // 32 frames in all, about 0.53 s at 60 per second, which is past the duration of 0.5 s. Only
    // then does the stop action switch the object off.
    Frames(12);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_FALSE(ps.GetGameObject().ActiveSelf());
    // Switched on again (a pooled effect reused), it plays again.
    ps.GetGameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(ps.ParticleCount(), 12);
}

TEST_F(ParticleSystemTest, ParticlesFlyFallAndChangeOverTheirLife) {
    ParticleSystem& ps = Make("Spark", 1.0f, 1.0f);
    ps.shape = EmitShape::Point;
    ps.startSpeed = {0.0f, 0.0f};
    ps.gravityModifier = 1.0f;
    ps.bursts = {{0.0f, 1}};
    ps.startColor = {1.0f, 0.5f, 0.5f, 1.0f};
    ps.colorOverLifetime = {{1, 1, 1, 1}, {1, 1, 1, 0}};
    ps.sizeOverLifetime = {1.0f, 0.0f};
    ps.GetGameObject().GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    ps.GetGameObject().SetActive(true);
    // The first frame emits the particle at age 0 and the other 30 age it to 0.5 s, half its life.
    Frames(31);
    ASSERT_EQ(ps.ParticleCount(), 1);
    const Particle& p = ps.Particles()[0];
    EXPECT_NEAR(p.age, 0.5f, 1e-4f);
    // Free fall over 0.5 s is about 1.23, and the bound asks only for 0.98, leaving room for the
    // way steps are summed.
    EXPECT_LT(p.position.y, 2.0f - 0.5f * 9.81f * 0.2f);  // fell
    // The gradient multiplies the start colour: alpha is halfway from 1 to 0, while green keeps
    // its 0.5.
    EXPECT_NEAR(ps.ColorOf(p).a, 0.5f, 0.02f);
    EXPECT_NEAR(ps.ColorOf(p).g, 0.5f, 1e-4f);
    EXPECT_NEAR(ps.SizeOf(p), 0.05f, 0.002f);
}

TEST_F(ParticleSystemTest, ALoopingSystemBurstsEveryCycleAndStopLetsItFade) {
    // A life of 0.2 s ends well before the next cycle at 0.5 s, so the count drops to zero in
    // between and each rise marks one burst.
    ParticleSystem& ps = Make("Smoke", 0.5f, 0.2f);
    ps.looping = true;
    ps.GetGameObject().SetActive(true);
    int bursts = 0;
    int last = 0;
    for (int f = 0; f < 100; ++f) {  // 1.67 s: bursts at 0, 0.5, 1 and 1.5 s
        Frames(1);
        if (ps.ParticleCount() > last) ++bursts;
        last = ps.ParticleCount();
    }
    EXPECT_EQ(bursts, 4);
    EXPECT_TRUE(ps.IsPlaying());
    // Stopping ends the emission but lets living particles finish; 30 frames are enough for a 0.2
    // s life.
    ps.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    Frames(30);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_TRUE(ps.GetGameObject().ActiveSelf());  // no stop action
}

TEST_F(ParticleSystemTest, RateAndCapLimitHowManyLive) {
    ParticleSystem& ps = Make("Steam", 2.0f, 1.0f);
    ps.bursts.clear();
    ps.rateOverTime = 30.0f;
    ps.GetGameObject().SetActive(true);
    Frames(30);  // 0.5 s at 30 per second
    EXPECT_NEAR(ps.ParticleCount(), 15, 1);
    // With a life of 1 s, 30 per second would settle at about 30 particles, so the cap is what
    // holds it at 20.
    ps.maxParticles = 20;
    Frames(60);
    EXPECT_LE(ps.ParticleCount(), 20);
    // Emit obeys the cap too and drops what doesn't fit.
    ps.Emit(100);
    EXPECT_EQ(ps.ParticleCount(), 20);
}

TEST_F(ParticleSystemTest, PlayAndStopReachTheChildSystems) {
    ParticleSystem& parent = Make("Explosion");
    parent.playOnAwake = false;
    GameObject& child = GameObject::Create("Debris", &parent.GetTransform());
    auto& inner = child.AddComponent<ParticleSystem>();
    // With playOnAwake off in both, the child can only start through the parent's Play.
    inner.playOnAwake = false;
    parent.GetGameObject().SetActive(true);
    EXPECT_FALSE(parent.IsPlaying());
    EXPECT_FALSE(inner.IsPlaying());
    parent.Play();
    EXPECT_TRUE(inner.IsPlaying());
    parent.Stop(true, true);
    EXPECT_FALSE(inner.IsPlaying());
    // Switching the object off stops and clears.
    parent.Play();
    Frames(1);
    EXPECT_GT(parent.ParticleCount(), 0);
    parent.GetGameObject().SetActive(false);
    EXPECT_FALSE(parent.IsPlaying());
    EXPECT_EQ(parent.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    // Builds the same effect anew in whatever engine is current, so the seed is the only thing
    // that differs between runs.
    auto run = [this] {
        ParticleSystem& ps = Make("Burst");
        ps.shape = EmitShape::Cone;
        ps.radius = 0.1f;
        ps.gravityModifier = 0.3f;
        ps.startSize = {0.05f, 0.2f};
        ps.GetGameObject().SetActive(true);
        Frames(6);
        return Positions(ps);
    };
    const auto first = run();
    // The old engine must be gone before the new one is built. Assigning straight away would
    // construct the new one first, with both alive for a moment.
    engine.reset();
    engine = std::make_unique<Engine>(EngineConfig{{"Test Scene A"}});
    const auto second = run();
    ASSERT_EQ(first.size(), 12u);
    // Exact equality, without a tolerance: the same seed must repeat every position to the last
    // bit.
    EXPECT_EQ(first, second);
    // A different seed gives different particles.
    engine.reset();
    // The second config value is the seed.
    engine = std::make_unique<Engine>(EngineConfig{{"Test Scene A"}, 7u});
    EXPECT_NE(run(), first);
}

TEST_F(ParticleSystemTest, ConeParticlesLeaveAlongTheObjectsForward) {
    ParticleSystem& ps = Make("Beam");
    ps.shape = EmitShape::Cone;
    ps.angle = 10.0f;
    ps.GetGameObject().GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // forward is +x
    ps.GetGameObject().SetActive(true);
    Frames(1);
    ASSERT_EQ(ps.ParticleCount(), 12);
    // The x of the unit velocity is the cosine of its angle to +x. The angle is measured from the
    // axis to the cone's edge, and half a degree of slack covers rounding: cos(10.5°) is about
    // 0.983.
    for (const Particle& p : ps.Particles()) EXPECT_GT(glm::normalize(p.velocity).x, std::cos(glm::radians(10.5f)));
}

}  // namespace
}  // namespace ec::test
