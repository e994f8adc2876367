/*
 * Answers rewarded ad requests at once through the caller's callback, and runs delayed load
 * requests as routines that wait and then call a stored action.
 */
#include "framework/services/advertising/AdvertisingManager.h"
#include "engine/core/Routine.h"

namespace ec::fw {

void AdvertisingManager::ShowRewardedAd(const std::function<void(bool)>& onRewardedAdEnd) {
    if (onRewardedAdEnd) onRewardedAdEnd(true);
}

void AdvertisingManagerBehaviour::Initialize(Action interstitialLoadAction, Action rewardedAdLoadAction) {
    interstitialLoad = std::move(interstitialLoadAction);
    rewardedAdLoad = std::move(rewardedAdLoadAction);
}

// Each call starts its own routine, so two requests lead to two loads.
void AdvertisingManagerBehaviour::LoadInterstitialWithDelay(float delay) { StartRoutine(DelayedInterstitialLoadRoutine(delay)); }
void AdvertisingManagerBehaviour::LoadRewardedAdWithDelay(float delay) { StartRoutine(DelayedRewardedAdLoadRoutine(delay)); }

Routine AdvertisingManagerBehaviour::DelayedInterstitialLoadRoutine(float delay) {
    co_await WaitSeconds{delay};
    // The action is looked up after the wait, so one replaced through Initialize meanwhile is the
    // one called.
    if (interstitialLoad) interstitialLoad();
}

Routine AdvertisingManagerBehaviour::DelayedRewardedAdLoadRoutine(float delay) {
    co_await WaitSeconds{delay};
    if (rewardedAdLoad) rewardedAdLoad();
}

}  // namespace ec::fw
