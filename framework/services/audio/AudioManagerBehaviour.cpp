/*
 * Plays effects through one audio source and music through two more that take turns.
 * SetupReferences must run first, because the other methods reach the sources through the
 * references it fills and skip any that are null. The active index names the current music source:
 * PlayMusic flips it before starting the fade, and pausing and resuming touch that source alone.
 */
#include "framework/services/audio/AudioManagerBehaviour.h"

#include <algorithm>
#include "engine/audio/AudioSource.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "framework/core/FenworkSaveKeys.h"
#include "framework/core/SaveManager.h"
#include "framework/services/audio/AudioManager.h"

namespace ec::fw {

void AudioManagerBehaviour::SetupReferences() {
    AudioSource* own = GetGameObject().GetComponent<AudioSource>();
    // A source already on the object is used with the settings it has; only one added here gets
    // play-on-awake switched off.
    if (!own) {
        own = &GetGameObject().AddComponent<AudioSource>();
        own->SetPlayOnAwake(false);
    }
    thisAudioSource = RefTo(own);

    GameObject& parent = GameObject::Create("Music Audio Sources", &GetTransform());
    for (int i = 0; i < 2; ++i) {
        GameObject& holder = GameObject::Create("Music Audio Source " + std::to_string(i + 1), &parent.GetTransform());
        auto& source = holder.AddComponent<AudioSource>();
        source.SetPlayOnAwake(false);
        source.SetLoop(true);
        musicAudioSources[static_cast<std::size_t>(i)] = RefTo(&source);
    }
    // Has to come last, since it sets the volume of the music sources made above. It also raises
    // the change notice and saves the loaded value again.
    SetIsMuted(SaveManager::Load<bool>(FenworkSaveKeys::IsMuted, false));
}

AudioSource* AudioManagerBehaviour::MusicAudioSource(int index) const {
    if (index < 0 || index > 1) return nullptr;
    return musicAudioSources[static_cast<std::size_t>(index)].Get();
}

void AudioManagerBehaviour::PlayOneShot(const std::shared_ptr<AudioClip>& audioClip, float volumeScale, float pitch) {
    if (isMuted || !audioClip) return;
    if (AudioSource* s = thisAudioSource.Get()) {
        s->SetPitch(pitch);
        s->PlayOneShot(audioClip, volumeScale);
    }
}

void AudioManagerBehaviour::PlayMusic(const std::shared_ptr<AudioClip>& clip, float fadeDuration) {
    if (!clip) return;
    // A fade still running would later stop the source this call starts.
    StopRoutine(musicCrossFade);
    // Swaps 0 and 1. The index starts at 0, so the first track plays on "Music Audio Source 2".
    activeMusicSourceIndex = 1 - activeMusicSourceIndex;
    if (AudioSource* active = MusicAudioSource(activeMusicSourceIndex)) {
        active->SetClip(clip);
        active->Play();
    }
    musicCrossFade = StartRoutine(AnimateMusicCrossFade(fadeDuration));
}

void AudioManagerBehaviour::PauseMusic() {
    if (AudioSource* s = MusicAudioSource(activeMusicSourceIndex)) s->Pause();
}

void AudioManagerBehaviour::ResumeMusic() {
    if (AudioSource* s = MusicAudioSource(activeMusicSourceIndex)) s->UnPause();
}

void AudioManagerBehaviour::SetIsMuted(bool value) {
    isMuted = value;
    // Handlers run after the flag has changed but before the volumes and the save follow, so one
    // that asks IsMuted gets the new state.
    AudioManager::OnAudioStateChange()();
    const float volume = value ? 0.0f : DefaultMusicVolume;
    for (auto& ref : musicAudioSources)
        if (AudioSource* s = ref.Get()) s->SetVolume(volume);
    if (AudioSource* s = MusicAudioSource(activeMusicSourceIndex)) s->UnPause();
    SaveManager::Save<bool>(FenworkSaveKeys::IsMuted, value);
}

Routine AudioManagerBehaviour::AnimateMusicCrossFade(float duration) {
    // The two sources as they are now: a later PlayMusic swaps the index, not this fade's pair.
    Ref<AudioSource> active = musicAudioSources[static_cast<std::size_t>(activeMusicSourceIndex)];
    Ref<AudioSource> other = musicAudioSources[static_cast<std::size_t>(1 - activeMusicSourceIndex)];
    float percent = 0.0f;
    // The outgoing source may be halfway through an earlier fade: it goes down from where it is.
    const float otherFrom = other ? other->Volume() : 0.0f;
    if (AudioSource* a = active.Get()) {
        a->SetVolume(0.0f);
        a->Play();
    }
    const float musicVolume = isMuted ? 0.0f : DefaultMusicVolume;
    while (percent < 1.0f) {
        // A fade of no length (or a negative one) is done in its first step,
        // also while the time scale is 0.
        percent = duration > 0.0f ? percent + Time::DeltaTime() / duration : 1.0f;
        // With a duration of 2 seconds and a frame of 0.5, the first step gives t = 0.25: the new
        // track rises to 0.0625 of its 0.25, and an old one at 0.25 drops to 0.1875. The clamp
        // keeps a long last frame from overshooting.
        const float t = std::clamp(percent, 0.0f, 1.0f);
        if (AudioSource* a = active.Get()) a->SetVolume(musicVolume * t);
        if (AudioSource* o = other.Get()) o->SetVolume(otherFrom * (1.0f - t));
        co_await NextFrame{};
    }
    // Reached one frame after the last volume step. A fade cut short by PlayMusic does not get
    // here, so its outgoing source is left for the next fade, which restarts it with the new clip.
    if (AudioSource* o = other.Get()) o->Stop();
}

}  // namespace ec::fw
