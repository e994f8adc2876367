// How long the player was away. The local wall-clock time is saved ("TMP_LTO",
// seconds since the start of year 1, a double) whenever the app goes to the
// background; on return (and once at launch) the time away, a 0..1 rate for
// offline rewards and whether the minimum time away was reached are worked
// out and announced. The time follows the local clock: a clock set back gives
// a negative time away (rate 0, threshold not passed). The companion
// behaviour turns the app's focus and pause notifications into the two calls.
// Not here: what a reward is.
// Idle in this game: no reward for time away (docs/architecture.md, "Idle in this game").
#pragma once
#include <functional>
#include <memory>
#include "engine/core/Callable.h"
#include "engine/core/Multicast.h"
#include "engine/scene/Component.h"
#include "framework/services/offline/OfflineSettings.h"

namespace ec::fw {

class OfflineManager {
public:
    using GoToOfflineDelegate = Multicast<>;
    using ReturnToOnlineDelegate = Multicast<>;
    using OfflineThresholdPassedDelegate = Multicast<>;

    // Launch initializer (depends on PubSubManager): settings, the companion
    // behaviour, then one measurement (the time since the app last left).
    static void Initialize();

    // Measures the time away since the saved go-offline time and notifies.
    static void CheckOfflineThreshold();
    // Saves the current time, then raises OnGoToOffline.
    static void ProcessGoToOfflineAction();
    // Clears the threshold flag and deletes the saved time.
    static void ResetLastTimeOnline();

    static bool IsOfflineThresholdPassed();
    static void SetIsOfflineThresholdPassed(bool value);
    static float OfflineTimeRate();
    static void SetOfflineTimeRate(float value);
    static float OfflineTime();
    static void SetOfflineTime(float value);
    static double LastTimeOnline();
    static const OfflineSettings& Settings();

    // Each starts with a do-nothing handler; handlers run in the order added.
    static GoToOfflineDelegate& OnGoToOffline();
    static ReturnToOnlineDelegate& OnReturnToOnline();
    static OfflineThresholdPassedDelegate& OnOfflineThresholdPassed();

    // Local time now, in seconds since 0001-01-01 00:00 local.
    static double LocalNowSeconds();
    // Tests replace the clock; an empty function restores the system's.
    static void SetClock(std::function<double()> clock);
};

// Lives on the persistent holder; forwards focus and pause changes.
class OfflineManagerBehaviour : public Component {
    EC_COMPONENT(OfflineManagerBehaviour)
public:
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

    Callable<void()> goToOfflineAction;
    Callable<void()> returnToOnlineAction;

    OfflineManagerBehaviour();
};

}  // namespace ec::fw
