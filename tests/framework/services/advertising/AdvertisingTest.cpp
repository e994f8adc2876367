// Advertising: the fixed answers, delayed loads on later frames in game
// time, and the shipped settings with their ad-unit reference.
#include <gtest/gtest.h>
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Resources.h"
#include "engine/scene/GameObject.h"
#include "framework/services/advertising/AdvertisingManager.h"
#include "framework/services/advertising/AdvertisingSettings.h"
#include "tests/support/EngineFixture.h"

namespace ec::fw {
namespace {

using AdvertisingTest = test::EngineFixture;

TEST_F(AdvertisingTest, RewardedAdsAreAlwaysThereAndRewardAtOnce) {
    EXPECT_TRUE(AdvertisingManager::IsRewardedAdAvailable());
    int calls = 0;
    bool reward = false;
    AdvertisingManager::ShowRewardedAd([&](bool r) {
        ++calls;
        reward = r;
    });
    // No frame has run, so the callback was called inside ShowRewardedAd itself; callers must be
    // ready for that.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(reward);
    // A caller that does not care about the reward may pass no callback.
    AdvertisingManager::ShowRewardedAd(nullptr);
    AdvertisingManager::ShowInterstitial();
}

TEST_F(AdvertisingTest, DelayedLoadsRunOnceOnALaterFrameInGameTime) {
    auto& b = GameObject::Create("Ads").AddComponent<AdvertisingManagerBehaviour>();
    int interstitials = 0, rewarded = 0;
    b.Initialize([&] { ++interstitials; }, [&] { ++rewarded; });
    b.LoadInterstitialWithDelay(0);
    EXPECT_EQ(interstitials, 0) << "never inside the call";
    Frames(1);
    EXPECT_EQ(interstitials, 1);
    // Two equal requests do not replace each other: each has its own wait and calls the action
    // once, hence the count of 2.
    b.LoadRewardedAdWithDelay(0.5f);
    b.LoadRewardedAdWithDelay(0.5f);
    Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_EQ(rewarded, 0) << "a paused time scale holds the wait";
    Time::SetTimeScale(1.0f);
    // Half a second is 30 frames, with one to spare. The 60 frames at time scale zero added
    // nothing to the wait.
    Frames(31);
    EXPECT_EQ(rewarded, 2);
    // Another second shows that a delayed load runs once and does not repeat.
    Frames(60);
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(rewarded, 2);
}

TEST_F(AdvertisingTest, AnEmptyActionIsNotCalled) {
    auto& b = GameObject::Create("Ads").AddComponent<AdvertisingManagerBehaviour>();
    int rewarded = 0;
    // Only the interstitial action is empty. The rewarded one, with the same delay, proves that
    // the waits really ended.
    b.Initialize(nullptr, [&] { ++rewarded; });
    log::ResetCounts();
    b.LoadInterstitialWithDelay(0);
    b.LoadRewardedAdWithDelay(0);
    Frames(2);
    EXPECT_EQ(rewarded, 1) << "the delays ran out";
    // Calling the empty one would have thrown, and the routine logs what throws.
    EXPECT_EQ(log::Count(log::Level::Error), 0);
}

TEST_F(AdvertisingTest, TheShippedSettingsReadWithTheirAdUnits) {
    auto s = Resources::Load<AdvertisingSettings>("Advertising System/Settings");
    ASSERT_NE(s, nullptr);
    // The ad units are a separate object that the settings refer to, so this fails when the
    // reference cannot be resolved.
    ASSERT_NE(s->UnitsSettings(), nullptr);
    EXPECT_FALSE(s->UseAdvertisingSystem());
    EXPECT_GT(s->AdLoadDelay(), 0.0f);
}

}  // namespace
}  // namespace ec::fw
