/*
 * Plays one clip on its own AudioSource at the pitch held in currentPitch. Start, Update and
 * PlayEffect change that value through SetCurrentPitch, which keeps it in range. The sound service
 * is asked only whether sound is muted.
 */
#include "framework/services/audio/CustomAudioPitchController.h"

#include <algorithm>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "framework/services/audio/AudioManager.h"

namespace ec::fw {

EC_REGISTER_COMPONENT(CustomAudioPitchController);

void CustomAudioPitchController::Read(Fields& f) {
    f("audioSource", audioSource);
    std::string path;
    f("audioClip", path);
    if (!path.empty()) audioClip = AudioClip::Load(path);
    f("volume", volume);
    f("startPitch", startPitch);
    f("minPitch", minPitch);
    f("maxPitch", maxPitch);
    f("pitchIncrementStep", pitchIncrementStep);
    f("pitchDecrementSpeed", pitchDecrementSpeed);
}

void CustomAudioPitchController::SetCurrentPitch(float value) {
    // max() first: a range authored upside down keeps to maxPitch, never throws.
    currentPitch = std::min(std::max(value, minPitch), maxPitch);
}

void CustomAudioPitchController::Update() { SetCurrentPitch(currentPitch - pitchDecrementSpeed * Time::DeltaTime()); }

void CustomAudioPitchController::PlayEffect() {
    if (AudioSource* s = audioSource.Get()) {
        s->SetPitch(currentPitch);
        if (!AudioManager::IsMuted()) s->PlayOneShot(audioClip, volume);
    }
    // Raised after the play, and also when there is no source. With startPitch 1, a step of 0.1
    // and maxPitch 1.25, plays too quick for any sinking sound at 1, 1.1, 1.2 and 1.25.
    SetCurrentPitch(currentPitch + pitchIncrementStep);
}

}  // namespace ec::fw
