/*
 * Connects the generic SettingToggle to the vibration setting kept by VibrationManager, and hides
 * the button where the device offers no vibration.
 */
#include "game/presentation/VibrationController.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/vibration/VibrationManager.h"
#include "platform/haptics/Haptics.h"

namespace ec::game {

EC_REGISTER_COMPONENT(VibrationController);

using fw::VibrationManager;

bool VibrationSetting::IsOn() { return VibrationManager::CanVibrate(); }
void VibrationSetting::SetOn(bool on) { VibrationManager::SetCanVibrate(on); }
Multicast<>& VibrationSetting::OnChange() { return VibrationManager::OnVibrationStateChange(); }

// Two different questions share a name: Haptics::CanVibrate asks about the platform,
// VibrationManager::CanVibrate about the player's choice.
void VibrationController::InitData() {
    // A browser without vibration has nothing to switch.
    if (Button* b = ToggleButton(); b && !platform::Haptics::CanVibrate()) b->GetGameObject().SetActive(false);
    SettingToggle::InitData();
}

}  // namespace ec::game
