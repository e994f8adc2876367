// Offline time: measured at launch and on every return, the rate and the
// threshold, a clock that goes back, the reset, and the app's pause and focus
// notifications reaching the manager through its behaviour.
#include <limits>
#include <gtest/gtest.h>
#include "engine/core/Log.h"
#include "engine/main/Application.h"
#include "engine/scene/GameObject.h"
#include "framework/core/FenworkCore.h"
#include "framework/core/FenworkSaveKeys.h"
#include "framework/core/SaveManager.h"
#include "framework/services/offline/OfflineManager.h"
#include "tests/support/EngineFixture.h"

namespace ec::fw {
namespace {

// Tests the measuring of time away with a clock that is just the member `now`, so hours pass by
// adding to a number. A trip is a call that stores the time of leaving, a change of `now`, and a
// call that measures the difference and raises the events. Launch() writes the limits before
// Initialize() reads them and subscribes after it, so the three counters leave out the measuring
// done at launch itself. The pause and focus test takes the same path through the application's
// notifications instead of direct calls.
class OfflineTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The clock reads `now` through the fixture at each call, so a later change to the member
        // is seen at once.
        OfflineManager::SetClock([this] { return now; });
        FenworkCore::CreateManagersBehavioursHolder();
    }
    void Launch(int minDelta, int maxDelta) {
        WriteAsset("Offline System/Settings", {{"minDeltaSeconds", minDelta}, {"maxDeltaSeconds", maxDelta}});
        OfflineManager::Initialize();
        OfflineManager::OnReturnToOnline().Add(Callable<void()>::Lambda(&returns, [this] { ++returns; }));
        OfflineManager::OnOfflineThresholdPassed().Add(Callable<void()>::Lambda(&passes, [this] { ++passes; }));
        OfflineManager::OnGoToOffline().Add(Callable<void()>::Lambda(&leaves, [this] { ++leaves; }));
    }
    // Leaves at `now`, comes back `seconds` later.
    void Away(double seconds) {
        OfflineManager::ProcessGoToOfflineAction();
        now += seconds;
        OfflineManager::CheckOfflineThreshold();
    }
    // Seconds since year one need a double. At this size neighbouring floats lie 4096 seconds
    // apart, so a trip of a minute would vanish; only the difference is small enough to be kept as
    // a float.
    double now = 63900000000.0;
    int returns = 0, passes = 0, leaves = 0;
};

TEST_F(OfflineTest, FirstLaunchMeasuresNothing) {
    int launchReturns = 0;
    // Subscribed before Launch(), unlike the shared counters, because the event to catch is raised
    // inside Initialize().
    OfflineManager::OnReturnToOnline().Add(Callable<void()>::Lambda(&launchReturns, [&] { ++launchReturns; }));
    Launch(60, 3600);
    EXPECT_EQ(launchReturns, 1);
    EXPECT_EQ(OfflineManager::OfflineTime(), 0.0f);
    EXPECT_EQ(OfflineManager::OfflineTimeRate(), 0.0f);
    EXPECT_FALSE(OfflineManager::IsOfflineThresholdPassed());
    // Launching only reads the saved time. It is written on leaving, so nothing exists yet.
    EXPECT_FALSE(SaveManager::Exists(FenworkSaveKeys::LastTimeOnline));
}

// 7200 s away against a maximum of 3600 would be a rate of 2 and is capped at 1, while 1800 s
// gives 1800 / 3600 = 0.5. Both trips exceed the minimum of 60 s, so each raises the threshold
// event.
TEST_F(OfflineTest, RateAndThresholdFromTheTimeAway) {
    Launch(60, 3600);
    Away(7200);
    EXPECT_EQ(OfflineManager::OfflineTime(), 7200.0f);
    EXPECT_EQ(OfflineManager::OfflineTimeRate(), 1.0f);
    EXPECT_EQ(passes, 1);
    Away(1800);
    EXPECT_EQ(OfflineManager::OfflineTimeRate(), 0.5f);
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(leaves, 2);
    // The save holds the moment of leaving, 1800 s before the present `now`, and coming back does
    // not overwrite it.
    EXPECT_EQ(SaveManager::Load<double>(FenworkSaveKeys::LastTimeOnline, 0.0), now - 1800);
}

TEST_F(OfflineTest, ANonFiniteSavedTimeCountsAsNoTimeAway) {
    SaveManager::Save<double>(FenworkSaveKeys::LastTimeOnline, std::numeric_limits<double>::quiet_NaN());
    Launch(60, 3600);
    EXPECT_EQ(log::Count(log::Level::Error), 1);
    EXPECT_EQ(OfflineManager::OfflineTime(), 0.0f);
    EXPECT_EQ(OfflineManager::OfflineTimeRate(), 0.0f);
}

// The time itself is reported unclamped as -5000 and only the rate is held at 0. The return event
// is still raised, so its listeners must cope with a negative time.
TEST_F(OfflineTest, AClockSetBackGivesANegativeTimeAndRateZero) {
    Launch(60, 3600);
    Away(-5000);
    EXPECT_EQ(OfflineManager::OfflineTime(), -5000.0f);
    EXPECT_EQ(OfflineManager::OfflineTimeRate(), 0.0f);
    EXPECT_FALSE(OfflineManager::IsOfflineThresholdPassed());
    EXPECT_EQ(passes, 0);
    EXPECT_EQ(returns, 1);
}

TEST_F(OfflineTest, ThePassedThresholdStaysUntilResetAndThenNothingIsSaved) {
    Launch(60, 3600);
    Away(120);
    // One second is below the minimum of 60, yet the flag from the 120 s trip is still set, and
    // the event is raised again because of it. Hence two passes for one long trip.
    Away(1);
    EXPECT_TRUE(OfflineManager::IsOfflineThresholdPassed()) << "a short trip does not clear it";
    EXPECT_EQ(passes, 2);
    OfflineManager::ResetLastTimeOnline();
    EXPECT_FALSE(OfflineManager::IsOfflineThresholdPassed());
    now += 10000;
    // The reset also removed the saved time, so these 10000 s have no starting point and measure
    // as 0.
    OfflineManager::CheckOfflineThreshold();
    EXPECT_EQ(OfflineManager::OfflineTime(), 0.0f);
    EXPECT_FALSE(OfflineManager::IsOfflineThresholdPassed());
}

// A minimum of 0 lets the trip pass the threshold, but with a maximum of 0 there is nothing to
// divide by: the rate stays 0 and the threshold event is held back even though the flag is set.
TEST_F(OfflineTest, WithoutAMaximumThereIsNoRateAndNoNotice) {
    Launch(0, 0);
    Away(500);
    EXPECT_TRUE(OfflineManager::IsOfflineThresholdPassed());
    EXPECT_EQ(OfflineManager::OfflineTimeRate(), 0.0f) << "not 0/0";
    EXPECT_EQ(passes, 0);
}

// The first launch measures 0 s, and 0 reaches a minimum of 0, so the comparison includes
// equality.
TEST_F(OfflineTest, AMinimumOfZeroPassesOnFirstLaunch) {
    Launch(0, 100);
    EXPECT_TRUE(OfflineManager::IsOfflineThresholdPassed());
}

// The behaviour object must exist before the notifications are sent, since they reach the manager
// through it. That is why the lookup is an ASSERT and why the fixture creates the holder before
// Launch().
TEST_F(OfflineTest, PauseAndFocusDriveTheManager) {
    Launch(60, 3600);
    ASSERT_NE(GameObject::Find("Offline Manager Behaviour"), nullptr);
    Application::NotifyPause(true);
    EXPECT_EQ(leaves, 1);
    now += 900;
    Application::NotifyPause(false);
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(OfflineManager::OfflineTime(), 900.0f);
    // Both notices for one trip: stored twice and measured twice.
    Application::NotifyFocus(false);
    Application::NotifyPause(true);
    now += 60;
    Application::NotifyPause(false);
    Application::NotifyFocus(true);
    EXPECT_EQ(leaves, 3);
    EXPECT_EQ(returns, 3);
    // One pass comes from the 900 s trip and two from the 60 s trip, which is measured once for
    // each notice.
    EXPECT_EQ(passes, 3);
}

TEST_F(OfflineTest, TheSystemClockIsLocalSecondsSinceYearOne) {
    // A null clock puts the system clock back in place of the test's.
    OfflineManager::SetClock(nullptr);
    const double s = OfflineManager::LocalNowSeconds();
    // 2024-01-01 is 63,839,980,800 s after 0001-01-01; 2200-01-01 is 69,393,715,200 s.
    EXPECT_GT(s, 63839980800.0 - 86400);
    // The bounds are wide on purpose and check the starting year, not the accuracy. Seconds
    // counted from 1970 would be around 1.7 billion and fail the lower bound, which leaves one day
    // of room for the local time zone.
    EXPECT_LT(s, 69393715200.0);
}

}  // namespace
}  // namespace ec::fw
