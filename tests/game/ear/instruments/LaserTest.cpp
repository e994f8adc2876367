#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "framework/input/InputUpdateManager.h"
#include "game/ear/instruments/LaserCollectController.h"
#include "game/ear/instruments/LaserMoveController.h"
#include "game/ear/levels/EarElementController.h"
#include "tests/support/InstrumentSceneSupport.h"

namespace ec::game::test {
namespace {

// The laser comes in at depth 0 pointing up (+y); its beam goes out and ahead,
// a little to +x, and meets a pimple's centre 9° off the body's angle and 0.2
// deeper. The first pimple sits there, deep enough that the first rays land
// on the ear; a second one, out of the beam's way, keeps the level going
// after the first is gone.
class Laser : public InstrumentScene {
protected:
    void SetUp() override {
        InstrumentScene::SetUp();
        LoadScene({"Laser"}, {Element("Pimple", -9, 1.0f, "Pimple 1"), Element("Pimple", 180, 2.0f, "Pimple 2")});
        ASSERT_TRUE(PlayTurn("Laser"));
        laser = &Get<LaserCollectController>("Instruments/Laser");
        move = &Get<LaserMoveController>("Instruments/Laser");
        pimple = &Get<EarElementController>("Levels/Level 1/Pimple 1");
        beam = &Get<LineRenderer>("Instruments/Laser/Beam");
        earVfx = &Get<ParticleSystem>("Instruments/Laser/Ear Vfx");
        evaporateVfx = &Get<ParticleSystem>("Instruments/Laser/Evaporate Vfx");
    }
    // Holds the finger (moving it by `drag` per frame) until the laser locks.
    bool BurnUntilLocked(glm::vec2 drag = {0, 40}) {
        Touch(drag);
        return FramesUntil([this] { return laser->IsLocked(); }, 600);
    }
    LaserCollectController* laser = nullptr;
    LaserMoveController* move = nullptr;
    EarElementController* pimple = nullptr;
    LineRenderer* beam = nullptr;
    ParticleSystem* earVfx = nullptr;
    ParticleSystem* evaporateVfx = nullptr;
};

TEST_F(Laser, OnTheEarTheBeamRunsFromTheEmitterToTheWallAndSteeringIsNormal) {
    EXPECT_FALSE(beam->GetGameObject().ActiveSelf());
    Touch({0, 0});
    Frames(1);
    EXPECT_TRUE(laser->LaserIsActive());
    EXPECT_TRUE(beam->GetGameObject().ActiveSelf());
    EXPECT_EQ(laser->CurrentLaserHitVfx(), LaserHitVfxType::Ear);
    const glm::vec3 emitter = Find("Instruments/Laser/Emitter").GetTransform().Position();
    EXPECT_NEAR(glm::distance(beam->GetPosition(0), emitter), 0.0f, 1e-5f);
    const glm::vec3 end = beam->GetPosition(1);
    EXPECT_NEAR(glm::length(glm::vec2(end.x, end.y)), 0.6f, 0.06f);  // on the canal wall
    EXPECT_GT(end.z, emitter.z);
    EXPECT_TRUE(earVfx->IsPlaying());
    EXPECT_FALSE(evaporateVfx->IsPlaying());
    EXPECT_NEAR(glm::distance(earVfx->GetTransform().Position(), end), 0.0f, 1e-5f);
    EXPECT_EQ(move->CurrentMoveSpeed(), move->moveSpeed);
    EXPECT_EQ(pimple->PimpleHp(), 100.0f);
}

TEST_F(Laser, APimpleLocksTheLaserUntilItIsGoneThenTheEarReleasesIt) {
    ASSERT_TRUE(BurnUntilLocked());
    // Locked at once: the cast that found the pimple stopped moving and turning.
    EXPECT_EQ(move->CurrentMoveSpeed(), 0.0f);
    EXPECT_EQ(move->CurrentRotationSpeed(), 0.0f);
    EXPECT_EQ(laser->CurrentPimple(), pimple);
    EXPECT_EQ(laser->TouchSubscriptions(), 2);
    int frames = 1;  // the locking frame burnt too
    const float afterLock = pimple->PimpleHp();
    EXPECT_TRUE(afterLock == 99.0f || afterLock == 99.5f) << afterLock;  // one or both casts of that frame
    // The move asked for in the physics step before the lock is still made;
    // nothing moves after it.
    Frames(1);
    ++frames;
    const float z = move->Body()->Position().z;
    while (!pimple->IsCollected() && frames < 300) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(pimple->IsCollected());
    EXPECT_NEAR(frames, 100, 1);  // two casts a frame, 0.5 points each
    EXPECT_FLOAT_EQ(move->Body()->Position().z, z);  // frozen throughout
    EXPECT_FALSE(pimple->ElementCollider()->Enabled());
    // The next cast reaches the ear: released.
    Frames(1);
    EXPECT_FALSE(laser->IsLocked());
    EXPECT_EQ(laser->CurrentLaserHitVfx(), LaserHitVfxType::Ear);
    EXPECT_EQ(move->CurrentMoveSpeed(), move->moveSpeed);
    EXPECT_TRUE(earVfx->IsPlaying());
}

TEST_F(Laser, LiftingTheFingerHidesTheBeamButKeepsTheLock) {
    ASSERT_TRUE(BurnUntilLocked());
    Frames(10);
    const float hp = pimple->PimpleHp();
    Release();
    Frames(1);
    EXPECT_FALSE(beam->GetGameObject().ActiveSelf());
    EXPECT_FALSE(evaporateVfx->IsPlaying());
    EXPECT_FALSE(earVfx->IsPlaying());
    EXPECT_TRUE(laser->IsLocked());
    EXPECT_EQ(move->CurrentMoveSpeed(), 0.0f);
    Frames(10);
    EXPECT_EQ(pimple->PimpleHp(), hp);  // no burn without the finger
    Touch({30, 40});  // drags do not move a locked laser
    const glm::quat turn = move->Body()->Rotation();
    Frames(5);
    EXPECT_EQ(pimple->PimpleHp(), hp - 5.0f);
    EXPECT_NEAR(glm::dot(move->Body()->Rotation(), turn), 1.0f, 1e-6f);
    EXPECT_TRUE(evaporateVfx->IsPlaying());
}

TEST_F(Laser, SwitchingFromEarToPimpleStartsTheEvaporationOnce) {
    Touch({0, 0});
    Frames(10);
    ASSERT_TRUE(earVfx->IsPlaying());
    ASSERT_TRUE(BurnUntilLocked());
    EXPECT_TRUE(evaporateVfx->IsPlaying());
    EXPECT_FALSE(earVfx->IsPlaying());
    const float started = evaporateVfx->PlaybackTime();
    Frames(30);
    // Never restarted while the beam stayed on the pimple.
    EXPECT_NEAR(evaporateVfx->PlaybackTime() - started, 0.5f, 0.02f);
    EXPECT_FALSE(earVfx->IsPlaying());
}

TEST_F(Laser, StoppingTheMovementSwitchesTheBeamOffMidBurn) {
    ASSERT_TRUE(BurnUntilLocked());
    Frames(5);
    move->StopUpdateMovement();
    EXPECT_FALSE(laser->CanUpdateLaser());
    EXPECT_FALSE(beam->GetGameObject().ActiveSelf());
    EXPECT_FALSE(evaporateVfx->IsPlaying());
    EXPECT_FALSE(earVfx->IsPlaying());
    const float hp = pimple->PimpleHp();
    Frames(5);  // still touching: nothing fires
    EXPECT_EQ(pimple->PimpleHp(), hp);
    EXPECT_FALSE(beam->GetGameObject().ActiveSelf());
}

TEST_F(Laser, DestroyingTheLaserRemovesEveryTouchHandler) {
    const std::size_t before = fw::InputUpdateManager::OnTouch().Count();
    GameObject::Destroy(Find("Instruments/Laser"));
    Frames(1);
    // Its two handlers and its steering's one.
    EXPECT_EQ(fw::InputUpdateManager::OnTouch().Count(), before - 3);
}

}  // namespace
}  // namespace ec::game::test
