/*
 * Static entry points that find the one behaviour through the per-run state and forward to it.
 * Initialize stores the reference; while there is none, commands fall through. The change delegate
 * sits in the same state and not in the behaviour, so handlers can be added before the behaviour
 * exists.
 */
#include "framework/services/audio/AudioManager.h"

#include "engine/core/RunState.h"
#include "engine/scene/Ref.h"
#include "framework/core/FenworkCore.h"
#include "framework/services/audio/AudioManagerBehaviour.h"

namespace ec::fw {
namespace {
void Nothing() {}

struct AudioManagerState {
    // Does not own the component: Get() gives null once it is destroyed, which is why the methods
    // below test the pointer on each call.
    Ref<AudioManagerBehaviour> behaviour;
    AudioManager::AudioStateChangeDelegate onAudioStateChange;
    AudioManagerState() { onAudioStateChange.Add(Callable<void()>::From<&Nothing>()); }
};
AudioManagerState& S() { return RunState::Get<AudioManagerState>(); }
}  // namespace

void AudioManager::Initialize() {
    S().behaviour = RefTo(&FenworkCore::InitializeManagerBehaviour<AudioManagerBehaviour>());
}

AudioManagerBehaviour* AudioManager::Behaviour() { return S().behaviour.Get(); }

bool AudioManager::IsMuted() {
    auto* b = Behaviour();
    // With no behaviour the answer is false, so a caller that plays on its own source goes ahead.
    return b && b->IsMuted();
}

void AudioManager::Mute() {
    if (auto* b = Behaviour()) b->SetIsMuted(true);
}

void AudioManager::UnMute() {
    if (auto* b = Behaviour()) b->SetIsMuted(false);
}

void AudioManager::PlaySfx(const std::shared_ptr<AudioClip>& audioClip, float volume, float pitch) {
    if (auto* b = Behaviour()) b->PlayOneShot(audioClip, volume, pitch);
}

void AudioManager::PlayMusic(const std::shared_ptr<AudioClip>& clip, float fadeDuration) {
    if (auto* b = Behaviour()) b->PlayMusic(clip, fadeDuration);
}

void AudioManager::PauseMusic() {
    if (auto* b = Behaviour()) b->PauseMusic();
}

void AudioManager::ResumeMusic() {
    if (auto* b = Behaviour()) b->ResumeMusic();
}

AudioManager::AudioStateChangeDelegate& AudioManager::OnAudioStateChange() { return S().onAudioStateChange; }

}  // namespace ec::fw
