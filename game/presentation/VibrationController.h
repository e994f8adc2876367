// The vibration on/off toggle: a SettingToggle over VibrationManager's
// CanVibrate. Its twin SoundToggleController differs only in its setting; this
// one also hides its button in a page whose browser cannot vibrate.
//
//   {"type": "VibrationController", "vibrationButton": "Room Location Screen/Vibration Toggle",
//    "turnedOffVibrationIcons": ["Room Location Screen/Vibration Toggle/Off"]}
#pragma once
#include <string_view>
#include "game/presentation/SettingToggle.h"

namespace ec::game {

struct VibrationSetting {
    static bool IsOn();
    static void SetOn(bool on);
    static Multicast<>& OnChange();
    static constexpr std::string_view kButtonField = "vibrationButton";
    static constexpr std::string_view kOffIconsField = "turnedOffVibrationIcons";
};

class VibrationController : public SettingToggle<VibrationSetting> {
    EC_COMPONENT(VibrationController)
protected:
    void InitData() override;
};

}  // namespace ec::game
