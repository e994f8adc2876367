// The device's haptics: plays the haptics library's numbered patterns.
// Platform code knows nothing of the framework's HapticPattern enumeration:
// callers pass the pattern's number and its name (for the trace).
//
// In a page the patterns become navigator.vibrate calls where the browser
// has it. On the desktop there is no haptic motor: playing does nothing except write
// a "haptic" trace line {"pattern": name} for every pattern asked for, and a
// plain vibration writes {"pattern": "Vibrate"}. The options are kept so a
// device back-end gets what the game asked for (the game asks for no
// plain-vibration fallback, no controller rumble, no controller).
// Main thread only; no state.
#pragma once
#include <string_view>

namespace ec::platform {

struct HapticOptions {
    bool fallbackToPlainVibration = false;  // when the device lacks rich haptics
    bool alsoRumble = false;                // game-controller rumble
    int controllerId = -1;                  // -1: no controller
};

class Haptics {
public:
    static void Play(int pattern, std::string_view patternName, const HapticOptions& options = {});
    // One plain vibration of the device.
    static void Vibrate();
    // Whether the device has rich haptics (false on the desktop).
    static bool Supported();
    // Whether the game's vibration toggle means anything here: in a page, only
    // where the browser has navigator.vibrate; on the desktop, which stands
    // in for a phone, always.
    static bool CanVibrate();
};

}  // namespace ec::platform
