// The sound on/off toggle, beside the vibration toggle: a SettingToggle over
// the sound service's mute switch (AudioManager, saved as "TMP_M"; on means
// not muted). Its twin VibrationController differs only in its setting and in
// hiding itself where the device cannot vibrate.
//
//   {"type": "SoundToggleController", "soundButton": "Room Location Screen/Sound Toggle",
//    "turnedOffSoundIcons": ["Room Location Screen/Sound Toggle/Off"]}
#pragma once
#include <string_view>
#include "game/presentation/SettingToggle.h"

namespace ec::game {

struct SoundSetting {
    static bool IsOn();
    static void SetOn(bool on);
    static Multicast<>& OnChange();
    static constexpr std::string_view kButtonField = "soundButton";
    static constexpr std::string_view kOffIconsField = "turnedOffSoundIcons";
};

class SoundToggleController : public SettingToggle<SoundSetting> {
    EC_COMPONENT(SoundToggleController)
};

}  // namespace ec::game
