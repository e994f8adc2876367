// The vibration on/off toggle. Its button flips VibrationManager::CanVibrate;
// the vibration-off icons are shown exactly while vibration is off, in every
// toggle there is, whoever changes the setting (each toggle follows
// VibrationManager::OnVibrationStateChange from its creation on). In a page
// whose browser cannot vibrate the button is hidden.
//
//   {"type": "VibrationController", "vibrationButton": "Room Location Screen/Vibration Toggle",
//    "turnedOffVibrationIcons": ["Room Location Screen/Vibration Toggle/Off"]}
#pragma once
#include <vector>
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class VibrationController : public Component {
    EC_COMPONENT(VibrationController)
public:
    void Read(Fields& f) override;
    void Awake() override { InitData(); }
    void OnDestroy() override;

    void HandleVibrationStateChange();
    void OnToggleVibrationButtonClick();

private:
    void InitData();

    std::vector<Ref<GameObject>> turnedOffVibrationIcons;
    Ref<Button> vibrationButton;
};

}  // namespace ec::game
