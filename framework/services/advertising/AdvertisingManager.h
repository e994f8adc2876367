// The single entry point for ads. No ad network is connected in this game, so
// the answers are fixed: a rewarded ad is always available and completes at
// once with a reward; an interstitial shows nothing. Stateless, usable at any
// time. AdvertisingManagerBehaviour runs delayed ad-load requests (scaled game
// time) for a network that would need them; nothing creates it in this game.
// Idle in this game: no ad network (docs/architecture.md, "Idle in this game").
#pragma once
#include <functional>
#include "engine/core/Callable.h"
#include "engine/scene/Component.h"

namespace ec::fw {

class AdvertisingManager {
public:
    static bool IsRewardedAdAvailable() { return true; }
    // Calls `onRewardedAdEnd(true)` before returning; nothing without a callback.
    static void ShowRewardedAd(const std::function<void(bool)>& onRewardedAdEnd);
    static void ShowInterstitial() {}
};

class AdvertisingManagerBehaviour : public Component {
    EC_COMPONENT(AdvertisingManagerBehaviour)
public:
    using Action = std::function<void()>;

    // Replaces both actions (an empty one stays empty and is then not called).
    void Initialize(Action interstitialLoadAction, Action rewardedAdLoadAction);
    // Waits `delay` seconds of game time, then calls the action once. Always
    // on a later frame, also with a delay of 0.
    void LoadInterstitialWithDelay(float delay);
    void LoadRewardedAdWithDelay(float delay);

    Action interstitialLoad = [] {};
    Action rewardedAdLoad = [] {};

private:
    Routine DelayedInterstitialLoadRoutine(float delay);
    Routine DelayedRewardedAdLoadRoutine(float delay);
};

}  // namespace ec::fw
