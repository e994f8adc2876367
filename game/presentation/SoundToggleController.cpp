/*
 * Links a button to the sound service's mute state and mirrors that state in a set of icons.
 * Control runs one way: a click changes the service, the service reports the change, and the
 * handler then reads the state back and updates the icons. No copy of the mute state is kept here.
 */
#include "game/presentation/SoundToggleController.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "framework/services/audio/AudioManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(SoundToggleController);

using fw::AudioManager;

namespace {
Callable<void()> OnStateChange(SoundToggleController* t) {
    return Callable<void()>::Bind<&SoundToggleController::HandleAudioStateChange>(t);
}
Callable<void()> OnToggle(SoundToggleController* t) {
    return Callable<void()>::Bind<&SoundToggleController::OnToggleSoundButtonClick>(t);
}
}  // namespace

void SoundToggleController::Read(Fields& f) {
    f("turnedOffSoundIcons", turnedOffSoundIcons);
    f("soundButton", soundButton);
}

void SoundToggleController::InitData() {
    AudioManager::OnAudioStateChange().Add(OnStateChange(this));
    if (Button* b = soundButton.Get()) b->OnClick().Add(OnToggle(this));
    // Called once directly so the icons match the current state at creation, without waiting for a
    // change.
    HandleAudioStateChange();
}

void SoundToggleController::OnDestroy() {
    AudioManager::OnAudioStateChange().Remove(OnStateChange(this));
    if (Button* b = soundButton.Get()) b->OnClick().Remove(OnToggle(this));
}

void SoundToggleController::HandleAudioStateChange() {
    const bool off = AudioManager::IsMuted();
    for (auto& icon : turnedOffSoundIcons)
        if (GameObject* o = icon.Get()) o->SetActive(off);
}

// Leaves the icons alone; they follow through OnAudioStateChange.
void SoundToggleController::OnToggleSoundButtonClick() {
    if (AudioManager::IsMuted()) AudioManager::UnMute();
    else AudioManager::Mute();
}

}  // namespace ec::game
