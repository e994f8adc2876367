// The single switch for haptic feedback and the single entry point that plays
// it. The player's choice is saved under "TMP_V" (on by default, so a first
// run has haptics on); Vibrate plays a pattern through the platform's haptics
// only while it is on. Every write of CanVibrate notifies
// OnVibrationStateChange (also when the value did not change) and saves.
// Not here: how a pattern feels (the device's), the toggle's look (a widget).
#pragma once
#include "engine/core/Multicast.h"
#include "framework/core/SharedTypes.h"

namespace ec::fw {

class VibrationManager {
public:
    using VibrationStateChangeDelegate = Multicast<>;

    // Launch initializer (depends on PubSubManager): loads the saved switch.
    static void Initialize();

    static bool CanVibrate();
    static void SetCanVibrate(bool value);

    // Plays `hapticType` when haptics are on: no plain-vibration fallback on
    // devices without rich haptics, no controller rumble, no controller.
    static void Vibrate(HapticPattern hapticType);

    // One plain device vibration. Nothing calls it; it keeps the platform's
    // vibration call in the build (on Android that declares the permission).
    static void AndroidManifestTrigger();

    // Starts with a do-nothing handler; handlers run in the order added.
    static VibrationStateChangeDelegate& OnVibrationStateChange();
};

}  // namespace ec::fw
