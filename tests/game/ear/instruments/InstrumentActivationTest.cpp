// Instruments taking their turns in a small Ear location, played through
// touch: the brush sweeps the debris, the hook pulls the wax out one plug at
// a time (withdrawing and coming back in between), and the level ends; the
// timings of each hand-over are measured on the headless frame clock.
#include <string>
#include <vector>
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "framework/core/PubSubManager.h"
#include "game/ear/instruments/ActivateInstrumentManager.h"
#include "game/ear/instruments/IInstrumentMove.h"
#include "game/ear/instruments/InstrumentCollectBase.h"
#include "game/ear/instruments/InstrumentStateController.h"
#include "game/ear/instruments/NextInstrumentRequest.h"
#include "game/ear/levels/EarLevel.h"
#include "game/progression/EarLevelManager.h"
#include "tests/support/EarTestSupport.h"

namespace ec::game::test {
namespace {
using game::EarElementType;

class InstrumentActivation : public EarFixture {
protected:
    GameObject& Brush() { return Find("Instruments/Brush"); }
    GameObject& Hook() { return Find("Instruments/Hook"); }
    static IInstrumentMove& Move(GameObject& o) { return *o.GetComponent<InstrumentStateController>()->MoveController(); }
    static float Depth(GameObject& o) { return o.GetTransform().Position().z; }
    // Frames since `from` (a frame number) until `done` holds.
    template <class F> int FramesFrom(long long from, F done, int limit = 600) {
        EXPECT_TRUE(FramesUntil(done, limit));
        return static_cast<int>(Time::FrameCount() - from);
    }
    static long long LastEventFrame(const std::string& name) {
        auto e = Events(name);
        return e.empty() ? -1 : e.back()["frame"].get<long long>();
    }
    void Arrive() { fw::PubSubManager::Publish(game::EarCameraOnPositionEvent{}); }
    // A measured number of 1/60 s frames against a duration, within a frame
    // (which phase of the frame a timer starts and ends in moves it by one).
    static void ExpectSeconds(int frames, double seconds) { EXPECT_NEAR(frames / 60.0, seconds, 1.01 / 60.0); }
};

TEST_F(InstrumentActivation, DebrisThenTwoWaxWithTheirHandOverTimings) {
    LoadEar(json::array({Level("Level 1", {Element("Debris", 0, 0.8f), Element("Debris", 0, 1.4f), Element("Wax", 0, 2.0f, "Wax 1"),
                                           Element("Wax", 0, 2.6f, "Wax 2")})}));
    EXPECT_FALSE(Brush().ActiveSelf());  // put away at creation
    EXPECT_FALSE(Hook().ActiveSelf());
    auto& wax1 = Get<EarElementController>("Levels/Level 1/Wax 1");
    Arrive();

    // First turn: the brush's object comes 0.5 s after the request, it can be
    // steered 1.3 s after it (0.5 s pause, 0.5 s delay, 0.3 s growth).
    ASSERT_TRUE(FramesUntil([] { return Count("ActivateNextInstrumentEvent") == 1; }));
    const long long firstTurn = LastEventFrame("ActivateNextInstrumentEvent");
    ExpectSeconds(FramesFrom(firstTurn, [&] { return Brush().ActiveSelf(); }), 0.5);
    EXPECT_EQ(Find("Instruments/Brush/Model").GetTransform().LocalScale(), glm::vec3(0.0f));
    ExpectSeconds(FramesFrom(firstTurn, [&] { return Move(Brush()).CanUpdate(); }), 1.3);
    EXPECT_EQ(EarLevelManager::CurrentInstrument(), Brush().GetComponent<InstrumentStateController>());

    // Sweep: straight in along the top of the canal.
    Touch({0, 60});
    ASSERT_TRUE(FramesUntil([] { return EarLevelManager::CurrentInstrumentType() == game::InstrumentType::Hook; }));
    const long long brushDone = Time::FrameCount();
    // The collected debris ride on the brush.
    for (auto& e : Get<EarLevel>("Levels/Level 1").LevelElementList())
        if (e->ElementType() == EarElementType::Debris) {
            EXPECT_TRUE(e->GetTransform().IsChildOf(Brush().GetTransform()));
        }
    // The brush withdraws at once and leaves the ear (1.1 s); the hook comes in after 0.5 s.
    EXPECT_FALSE(Brush().GetComponent<InstrumentStateController>()->sphereTrigger->Enabled());
    EXPECT_FALSE(Move(Brush()).CanUpdate());
    ExpectSeconds(FramesFrom(brushDone, [&] { return Hook().ActiveSelf(); }), 0.5);
    ExpectSeconds(FramesFrom(brushDone, [&] { return !Brush().ActiveSelf(); }), 1.1);
    EXPECT_FLOAT_EQ(Depth(Brush()), -1.0f);
    EXPECT_EQ(Count("ActivateNextInstrumentEvent"), 2);  // the brush asks for nothing
    EXPECT_EQ(Count("ClearEarElementsCollectedEvent"), 0);

    // The hook goes in to the first wax and hooks it: it crawls and stops turning.
    ASSERT_TRUE(FramesUntil([] { return Count("EarElementIFocusEvent") == 1; }));
    auto& hookMove = Move(Hook());
    EXPECT_FALSE(hookMove.CanUpdateRotation());
    EXPECT_TRUE(wax1.GetTransform().IsChildOf(Hook().GetTransform()));
    // Pull: −20 a frame adds 1 a frame (the frames of the way in pushed the
    // hidden sum below 0 first).
    Touch({0, -20});
    Frames(1);
    const float v0 = wax1.NewSkinMeshValue();
    const long long pullStart = Time::FrameCount();
    Frames(10);
    EXPECT_NEAR(wax1.NewSkinMeshValue() - v0, 10.0f, 1e-3f);
    ASSERT_TRUE(FramesUntil([&] { return wax1.IsCollected(); }));
    EXPECT_NEAR(static_cast<double>(Time::FrameCount() - pullStart), 100.0 - v0, 1.0);
    Release();
    const long long wax1Out = LastEventFrame("EarElementCollectedEvent");
    EXPECT_TRUE(hookMove.CanUpdateRotation());
    // Out (1.1 s), back 1.6 s after the collection, steerable 0.8 s after
    // that (2.4 s after the collection; each of the two timers may end in an
    // earlier phase of its last frame, so they are measured one by one).
    ExpectSeconds(FramesFrom(wax1Out, [&] { return !Hook().ActiveSelf(); }), 1.1);
    EXPECT_FALSE(wax1.GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(Count("ClearEarElementsCollectedEvent"), 1);
    EXPECT_FALSE(wax1.GetGameObject().ActiveSelf());  // hidden for good
    ExpectSeconds(FramesFrom(wax1Out, [&] { return Hook().ActiveSelf(); }), 1.6);
    const long long hookBack = Time::FrameCount();
    EXPECT_FLOAT_EQ(Depth(Hook()), 0.0f);
    ExpectSeconds(FramesFrom(hookBack, [&] { return hookMove.CanUpdate(); }), 0.8);

    // The second wax ends the level: the hook withdraws once, nothing comes back.
    Touch({0, 60});
    ASSERT_TRUE(FramesUntil([] { return Count("EarElementIFocusEvent") == 2; }));
    Touch({0, -20});
    ASSERT_TRUE(FramesUntil([] { return Count("EarLevelDoneEvent") == 1; }));
    Release();
    EXPECT_EQ(Count("ActivateNextInstrumentEvent"), 3);
    const auto complete = Events("LevelCompleteEvent");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(complete[0]["fields"]["Success"], true);
    Frames(300);
    EXPECT_FALSE(Hook().ActiveSelf());
    EXPECT_FALSE(Brush().ActiveSelf());
    EXPECT_EQ(Count("ActivateNextInstrumentEvent"), 3);
    EXPECT_EQ(Count("ClearEarElementsCollectedEvent"), 1);  // not for the last of its kind
    EXPECT_FALSE(NextInstrumentRequest::Pending());
}

// A pimple on the hook's way is hurt each time the hook's tip enters it (on
// the way in and on the way out); the fifth hurt fails the level and the
// hook leaves for good.
TEST_F(InstrumentActivation, AFailedLevelDuringTheHooksTurnWithdrawsItForGood) {
    LoadEar(json::array({Level("Level 1", {Element("Wax", 0, 2.6f), Element("Pimple", 0, 1.0f, "Pimple")})}));
    Arrive();
    auto& pimple = Get<EarElementController>("Levels/Level 1/Pimple");
    ASSERT_TRUE(FramesUntil([&] { return Hook().ActiveSelf() && Move(Hook()).CanUpdate(); }));
    int passes = 0;
    while (pimple.PimpleActive() && passes < 12) {
        Touch({0, 60});
        ASSERT_TRUE(FramesUntil([&] { return Depth(Hook()) > 1.5f || !pimple.PimpleActive(); }, 200));
        Touch({0, -60});
        ASSERT_TRUE(FramesUntil([&] { return Depth(Hook()) < 0.5f || !pimple.PimpleActive(); }, 200));
        ++passes;
    }
    Release();
    EXPECT_FALSE(pimple.PimpleActive());
    EXPECT_EQ(Count("EarLevelFailedEvent"), 1);
    EXPECT_FALSE(Hook().GetComponent<InstrumentStateController>()->sphereTrigger->Enabled());
    Frames(300);
    EXPECT_FALSE(Hook().ActiveSelf());
    EXPECT_FLOAT_EQ(Depth(Hook()), -1.0f);
    EXPECT_EQ(Count("ActivateNextInstrumentEvent"), 1);
    const auto complete = Events("LevelCompleteEvent");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(complete[0]["fields"]["Success"], false);
}

TEST_F(InstrumentActivation, ALevelWithoutElementsEndsWithNoInstrument) {
    LoadEar(json::array({Level("Level 1", json::array())}));
    Arrive();
    Frames(120);
    EXPECT_EQ(Count("EarLevelDoneEvent"), 1);
    EXPECT_EQ(Count("ActivateNextInstrumentEvent"), 0);
    EXPECT_FALSE(Brush().ActiveSelf());
    EXPECT_FALSE(Hook().ActiveSelf());
}

}  // namespace
}  // namespace ec::game::test
