/*
 * Adapts AudioManager's mute switch to the static interface SettingToggle expects; the setting
 * keeps no state of its own, so each read asks the audio service.
 */
#include "game/presentation/SoundToggleController.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/services/audio/AudioManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(SoundToggleController);

using fw::AudioManager;

bool SoundSetting::IsOn() { return !AudioManager::IsMuted(); }

void SoundSetting::SetOn(bool on) {
    if (on) AudioManager::UnMute();
    else AudioManager::Mute();
}

Multicast<>& SoundSetting::OnChange() { return AudioManager::OnAudioStateChange(); }

}  // namespace ec::game
