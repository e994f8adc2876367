// Steering an instrument by touch: depth clamp, turning about z, the speed
// modes, the angular-speed cap, the reset after a withdrawal, the brush's
// spin, and the tuning for a phone screen (half a width turns half a turn, a
// third of the height goes through the whole depth).
#include <cmath>
#include "engine/core/Time.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/ear/instruments/BrushIMoveController.h"
#include "game/ear/instruments/HookIMoveController.h"
#include "game/ear/instruments/InstrumentStateController.h"
#include "tests/support/EarTestSupport.h"

namespace ec::game::test {
namespace {

class InstrumentMove : public EarFixture {
protected:
    void SetUp() override {
        EarFixture::SetUp();
        json doc = {{"name", "Move Test"},
                    {"objects", {{{"name", "Ear"}, {"children", {{{"template", "Ear/Ear Canal"}}}}},
                                 {{"name", "Instruments"},
                                  {"children", {{{"template", "Ear/Instruments/Hook"}},
                                                {{"template", "Ear/Instruments/Brush"}, {"active", false}}}}}}}};
        SceneLoader::LoadScene(std::make_shared<json>(std::move(doc)), "Move Test.json", TheWorld().ActiveScene());
        hook = &Get<HookIMoveController>("Instruments/Hook");
    }
    static float Depth(InstrumentMoveBase& m) { return m.Body()->Position().z; }
    // The body's turn about z in degrees, from its up axis: 0 is +y.
    static float Angle(InstrumentMoveBase& m) {
        const glm::vec3 up = m.Body()->Rotation() * glm::vec3(0, 1, 0);
        return glm::degrees(std::atan2(-up.x, up.y));
    }
    HookIMoveController* hook = nullptr;
};

TEST_F(InstrumentMove, DepthStaysBetweenTheEntryAndTheMaximum) {
    hook->StartUpdateMovement();
    Touch({0, 400});
    Frames(120);
    EXPECT_FLOAT_EQ(Depth(*hook), hook->zMaxPosition);
    Frames(30);
    EXPECT_FLOAT_EQ(Depth(*hook), hook->zMaxPosition);
    // Releasing the screen stops it: a move asked for in the last step of
    // the touch is still made in the next step, then nothing.
    Touch({0, -100});
    Frames(12);
    Release();
    Frames(3);
    const float stopped = Depth(*hook);
    EXPECT_LT(stopped, hook->zMaxPosition);
    Frames(30);
    EXPECT_FLOAT_EQ(Depth(*hook), stopped);
    // Touch never takes it above the entry depth.
    Touch({0, -400});
    Frames(120);
    EXPECT_FLOAT_EQ(Depth(*hook), 0.0f);
    // Only z ever changes.
    EXPECT_FLOAT_EQ(hook->Body()->Position().x, 0.0f);
    EXPECT_FLOAT_EQ(hook->Body()->Position().y, 0.0f);
}

TEST_F(InstrumentMove, SpeedModes) {
    hook->StartUpdateMovement();
    Touch({0, 100});
    Frames(12);
    // Each mode is measured after two frames, once the move asked for under
    // the previous mode has been made.
    auto measure = [&](glm::vec2 touchPerFrame, float& dz, float& da, float& steps) {
        Touch(touchPerFrame);
        Frames(2);
        const long long s0 = Time::PhysicsStepCount();
        const float z0 = Depth(*hook), a0 = Angle(*hook);
        Frames(12);
        steps = static_cast<float>(Time::PhysicsStepCount() - s0);
        dz = Depth(*hook) - z0;
        da = Angle(*hook) - a0;
    };
    float dz = 0, da = 0, steps = 0;

    // Slow: full turning speed, 0.001 units per second per unit of touch.
    hook->SetSlowMoveSpeed();
    measure({100, 500}, dz, da, steps);
    EXPECT_NEAR(dz, steps * 500 * 0.02f * 0.001f, 1e-4f);
    EXPECT_NEAR(da, steps * 100 * 0.02f * hook->rotationSpeed, 0.05f);

    hook->SetZeroMoveSpeed();
    measure({500, 300}, dz, da, steps);
    EXPECT_FLOAT_EQ(dz, 0.0f);
    EXPECT_NEAR(da, 0.0f, 1e-3f);
    // Slow after zero moves again but does not give the turning back.
    hook->SetSlowMoveSpeed();
    measure({100, 500}, dz, da, steps);
    EXPECT_GT(dz, 0.0f);
    EXPECT_NEAR(da, 0.0f, 1e-3f);

    hook->SetNormalMoveSpeed();
    EXPECT_FLOAT_EQ(hook->CurrentMoveSpeed(), hook->moveSpeed);
    EXPECT_FLOAT_EQ(hook->CurrentRotationSpeed(), hook->rotationSpeed);
    measure({100, 50}, dz, da, steps);
    EXPECT_NEAR(dz, steps * 50 * 0.02f * hook->moveSpeed, 1e-4f);
    EXPECT_NEAR(da, steps * 100 * 0.02f * hook->rotationSpeed, 0.05f);

    // Turning can be switched off on its own.
    hook->SetCanUpdateRotation(false);
    measure({100, 50}, dz, da, steps);
    EXPECT_NEAR(da, 0.0f, 1e-3f);
    EXPECT_GT(dz, 0.0f);
}

TEST_F(InstrumentMove, AngularSpeedIsCappedAtTheNormalTurningSpeed) {
    hook->StartUpdateMovement();
    Touch({4000, 0});
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        EXPECT_LE(glm::length(hook->Body()->AngularVelocity()), hook->rotationSpeed + 1e-4f);
    }
    EXPECT_GT(glm::length(hook->Body()->AngularVelocity()), 0.0f);
    // Also while a slower speed is in use the cap is the normal speed.
    hook->SetSlowMoveSpeed();
    Frames(6);
    EXPECT_LE(glm::length(hook->Body()->AngularVelocity()), hook->rotationSpeed + 1e-4f);
}

// Every bit of a drag steers once, whatever the frame rate: the same drag
// made over half a second at 30, 60, 120 or 144 frames a second ends at the
// same depth and turn (with the movement of the last frame before a step
// applied in each step of a frame, as it once was, 1 frame in 6 was lost at
// 60 and more than half at 120).
TEST_F(InstrumentMove, TheSameDragSteersAsFarAtAnyFrameRate) {
    const glm::vec2 drag{1500.0f, 1200.0f};  // 10000ths of the screen, over the half second
    std::vector<glm::vec2> ends;
    for (int fps : {30, 60, 120, 144}) {
        SCOPED_TRACE(fps);
        hook->StopUpdateMovement();
        Frames(2);
        hook->ResetData();
        hook->Body()->SetRotation(glm::quat(1, 0, 0, 0));
        hook->StartUpdateMovement();
        const int frames = fps / 2;
        Touch(drag / static_cast<float>(frames));
        for (int i = 0; i < frames; ++i) engine->Frame(1.0 / fps);
        Release();
        for (int i = 0; i < 10; ++i) engine->Frame(1.0 / fps);
        ends.push_back({Angle(*hook), Depth(*hook)});
    }
    for (const glm::vec2& e : ends) {
        EXPECT_NEAR(e.x, ends[1].x, 0.01f * std::abs(ends[1].x));
        EXPECT_NEAR(e.y, ends[1].y, 0.01f * ends[1].y);
    }
    // At the tuned gain: one 1/60 s frame's worth per unit of touch.
    EXPECT_NEAR(ends[1].y, drag.y * hook->moveSpeed / 60.0f, 1e-3f);
    EXPECT_NEAR(std::abs(ends[1].x), drag.x * hook->rotationSpeed / 60.0f, 0.05f);
}

// A flick of one frame sweeps through the canal in steps no longer than a tip's reach.
TEST_F(InstrumentMove, AFlickSweepsInStepsShorterThanAReach) {
    hook->StartUpdateMovement();
    Touch({0.0f, 1200.0f});
    Frames(1);
    Release();
    float last = Depth(*hook), longest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        longest = std::max(longest, Depth(*hook) - last);
        last = Depth(*hook);
    }
    EXPECT_NEAR(last, 1200.0f * hook->moveSpeed / 60.0f, 1e-3f) << "none of the flick is lost";
    EXPECT_LE(longest, InstrumentMoveBase::kMaxMovePerStep * 2.0f + 1e-4f) << "at most two steps a frame";
}

// The editor values: a drag over half the screen width (5000) turns about
// 180 degrees; a drag over a third of its height (3333) covers the depth.
TEST_F(InstrumentMove, TunedForAPhoneScreen) {
    for (const char* path : {"Instruments/Hook", "Instruments/Brush"}) {
        Find(path).SetActive(true);
        auto& m = Get<InstrumentMoveBase>(path);
        m.ResetData();
        m.StartUpdateMovement();
        Touch({5000.0f / 30, 3333.0f / 30});
        Frames(30);
        Release();
        Frames(2);
        EXPECT_NEAR(std::abs(Angle(m)), 180.0f, 10.0f) << path;
        EXPECT_NEAR(Depth(m), m.zMaxPosition, 0.1f) << path;
        m.StopUpdateMovement();
        Find(path).SetActive(false);
    }
}

TEST_F(InstrumentMove, ResetAfterAWithdrawal) {
    auto& state = Get<InstrumentStateController>("Instruments/Hook");
    auto& model = Find("Instruments/Hook/Model").GetTransform();
    const glm::quat rest = model.LocalRotation();
    hook->StartUpdateMovement();
    Touch({0, 300});
    Frames(30);
    state.InstrumentMoveBack(false);
    Frames(70);  // 0.1 s delay + 1 s slide
    EXPECT_FLOAT_EQ(Depth(*hook), -1.0f);
    EXPECT_FALSE(Find("Instruments/Hook").ActiveSelf());
    model.SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 0, 1)));
    hook->ResetData();
    EXPECT_FLOAT_EQ(Depth(*hook), 0.0f);
    EXPECT_FLOAT_EQ(glm::dot(model.LocalRotation(), rest), 1.0f);
    EXPECT_FLOAT_EQ(hook->XValueTouch(), 0.0f);
    EXPECT_FLOAT_EQ(hook->YValueTouch(), 0.0f);
}

TEST_F(InstrumentMove, BrushHeadSpinsFromEachStartAndKeepsSpinningWhenStopped) {
    Find("Instruments/Hook").SetActive(false);
    Find("Instruments/Brush").SetActive(true);
    auto& brush = Get<BrushIMoveController>("Instruments/Brush");
    auto& model = Find("Instruments/Brush/Model").GetTransform();
    auto spin = [&] {
        const glm::vec3 right = model.Rotation() * glm::vec3(1, 0, 0);
        return glm::degrees(std::atan2(right.y, right.x));
    };
    brush.StartUpdateMovement();
    Frames(61);  // one loop: another 95 degrees about z
    EXPECT_NEAR(spin(), 95.0f, 1.0f);
    Frames(60);
    EXPECT_NEAR(spin(), 190.0f - 360.0f, 1.0f);
    brush.StopUpdateMovement();
    Frames(60);
    EXPECT_NEAR(spin(), 285.0f - 360.0f, 1.0f);
}

}  // namespace
}  // namespace ec::game::test

namespace ec::game::test {
namespace {
// The latency the frame order gives: the move routine takes what the touch
// brought after a step's simulation and asks the body for it, and the next
// step's simulation makes it. This fixture delivers the touch at the start of
// a frame, so the instrument has moved at the end of the second step from
// there, whichever frames of the 5-steps-in-6 pattern they fall in.
TEST_F(InstrumentMove, ADragIsMadeInTheSecondPhysicsStepAfterItArrives) {
    hook->StartUpdateMovement();
    for (int phase = 0; phase < 6; ++phase) {
        Frames(phase + 1);
        const float before = Depth(*hook);
        const auto s0 = Time::PhysicsStepCount();
        Touch({0, 100});
        Frames(1);
        Release();
        if (Time::PhysicsStepCount() - s0 == 0) continue;  // no step in its frame: the next frame is the case above
        while (Depth(*hook) == before && Time::PhysicsStepCount() - s0 < 10) Frames(1);
        EXPECT_EQ(Time::PhysicsStepCount() - s0, 2u) << "phase " << phase;
        Frames(6);
    }
}
}  // namespace
}  // namespace ec::game::test
