// Routine waiters: releases wake every routine that was waiting at the time,
// later waiters wait for the next release, and the waiters never meet the
// listener lists of the bus.
#include <gtest/gtest.h>
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/core/FenworkCore.h"
#include "framework/core/PubSubManager.h"
#include "framework/core/PubSubManagerBehaviour.h"
#include "framework/core/events/FrameworkEvents.h"
#include "tests/support/EngineFixture.h"

namespace ec::fw {
namespace {

// Gives each test a started bus. Waiters are registered and released by event type, and Frames
// lets the waiting routines run their checks.
class PubSubRoutineTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Comes before Initialize, because the bus's companion object is placed under this holder.
        FenworkCore::CreateManagersBehavioursHolder();
        PubSubManager::Initialize();
    }
    // Counts the waiters not yet released, which differs from those not yet finished: the count
    // falls at the publish, the handles are done a frame later.
    static std::int32_t Pending() { return PubSubManager::RoutinesManager()->PendingCount<EndlessGameStartEvent>(); }
};

TEST_F(PubSubRoutineTest, InitializeMakesThePersistentCompanion) {
    GameObject* obj = GameObject::Find("Pub Sub Manager Behaviour");
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->GetComponent<PubSubManagerBehaviour>(), PubSubManager::RoutinesManager());
    EXPECT_EQ(obj->GetTransform().Parent(), FenworkCore::BehavioursHolder());
}

TEST_F(PubSubRoutineTest, OneReleaseWakesEveryWaiterAndLaterWaitersWaitAgain) {
    const RoutineHandle first = PubSubManager::RegisterRoutineListener<EndlessGameStartEvent>();
    const RoutineHandle second = PubSubManager::RegisterRoutineListener<EndlessGameStartEvent>();
    // Several frames pass without a release, so a waiter that ended by itself after a frame or two
    // would show up here.
    Frames(3);
    EXPECT_FALSE(first.Done());
    EXPECT_FALSE(second.Done());
    EXPECT_EQ(Pending(), 2);

    PubSubManager::PublishRoutineEvent<EndlessGameStartEvent>();
    // Both waiters leave the count in the same call, before any frame has run.
    EXPECT_EQ(Pending(), 0);
    EXPECT_FALSE(first.Done());  // they finish at their next check
    Frames(1);
    EXPECT_TRUE(first.Done());
    EXPECT_TRUE(second.Done());

    // The earlier release is used up: this waiter needs a second publish of its own.
    const RoutineHandle later = PubSubManager::RegisterRoutineListener<EndlessGameStartEvent>();
    Frames(3);
    EXPECT_FALSE(later.Done());
    PubSubManager::PublishRoutineEvent<EndlessGameStartEvent>();
    Frames(1);
    EXPECT_TRUE(later.Done());
}

// A waiter that registers between a release and the next check must not
// swallow that release for those already waiting.
TEST_F(PubSubRoutineTest, WaiterRegisteredRightAfterAReleaseDoesNotCancelIt) {
    const RoutineHandle early = PubSubManager::RegisterRoutineListener<EndlessGameStartEvent>();
    PubSubManager::PublishRoutineEvent<EndlessGameStartEvent>();
    // Both waiters now stand before the same next check, but only the early one was there at the
    // release. A single released flag per event type, cleared on registration, would lose the
    // early one; left set, it would let the late one through.
    const RoutineHandle late = PubSubManager::RegisterRoutineListener<EndlessGameStartEvent>();
    Frames(1);
    EXPECT_TRUE(early.Done());
    EXPECT_FALSE(late.Done());
}

TEST_F(PubSubRoutineTest, WaitersAndListenersAreSeparate) {
    int heard = 0;
    PubSubManager::RegisterListener<EndlessGameStartEvent>(NonParameterizedAction::Lambda(&heard, [&] { ++heard; }));
    const RoutineHandle waiter = PubSubManager::RegisterRoutineListener<EndlessGameStartEvent>();

    // Publish reaches the listener, so heard becomes 1, but leaves the waiter waiting.
    PubSubManager::Publish(EndlessGameStartEvent{});
    PubSubManager::PublishRoutineEvent<LevelUpEvent>();  // another type
    Frames(2);
    EXPECT_FALSE(waiter.Done());
    EXPECT_EQ(heard, 1);

    // The reverse direction: the waiter finishes and heard stays at 1.
    PubSubManager::PublishRoutineEvent<EndlessGameStartEvent>();
    Frames(1);
    EXPECT_TRUE(waiter.Done());
    EXPECT_EQ(heard, 1);
}

// The intended use: a routine of some component waits on the handle.
class WaitingProbe : public Component {
    EC_COMPONENT(WaitingProbe)
public:
    bool resumed = false;
    Routine WaitForFocus() {
        // The handle is awaited directly, so the lines after it run once the waiter has finished.
        co_await PubSubManager::RegisterRoutineListener<EndlessGameStartEvent>();
        resumed = true;
    }
};

TEST_F(PubSubRoutineTest, ARoutineAwaitingTheHandleContinuesAfterTheRelease) {
    auto& probe = GameObject::Create("Probe").AddComponent<WaitingProbe>();
    probe.StartRoutine(probe.WaitForFocus());
    Frames(3);
    EXPECT_FALSE(probe.resumed);
    PubSubManager::PublishRoutineEvent<EndlessGameStartEvent>();
    // Leaves frames both for the waiter to finish and for the probe's routine to resume after it.
    Frames(3);
    EXPECT_TRUE(probe.resumed);
}

// Uses no fixture, since the fixture's SetUp would initialize the bus. The run state and the log
// counts are therefore reset by hand.
TEST(PubSubRoutineBeforeLaunchTest, RegisteringBeforeInitializeLogsAndDoesNotWait) {
    RunState::Reset();
    log::ResetCounts();
    const RoutineHandle h = PubSubManager::RegisterRoutineListener<EndlessGameStartEvent>();
    // The handle is empty, so there is no routine behind it to wait for.
    EXPECT_FALSE(h);
    EXPECT_EQ(log::Count(log::Level::Error), 1);
    PubSubManager::PublishRoutineEvent<EndlessGameStartEvent>();  // harmless
    RunState::Reset();
}

}  // namespace
}  // namespace ec::fw
