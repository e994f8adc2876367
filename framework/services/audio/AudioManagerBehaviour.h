// Owns the sound sources of the sound service: the effects source on its own
// object and, on the child "Music Audio Sources", two looping music sources
// ("Music Audio Source 1" and "2"). Each PlayMusic swaps the active source and
// cross-fades from the other one over `fadeDuration` seconds of game time:
// the fade samples the music volume (0 when muted, else 0.25) when it starts
// and keeps to it until it ends, then stops the old source. A PlayMusic
// during a fade ends that fade where it stands and fades the source it was
// bringing in from its volume of the moment: two fades never share the two
// sources, so the last track asked for is the one left playing.
#pragma once
#include <array>
#include <memory>
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace ec {
class AudioClip;
class AudioSource;
}  // namespace ec

namespace ec::fw {

class AudioManagerBehaviour : public Component {
    EC_COMPONENT(AudioManagerBehaviour)
public:
    static constexpr float DefaultMusicVolume = 0.25f;

    void Awake() override { SetupReferences(); }

    void SetupReferences();
    // Plays at `pitch` (the effects source keeps it until the next one-shot).
    void PlayOneShot(const std::shared_ptr<AudioClip>& audioClip, float volumeScale, float pitch = 1.0f);
    void PlayMusic(const std::shared_ptr<AudioClip>& clip, float fadeDuration);
    void PauseMusic();
    void ResumeMusic();

    bool IsMuted() const { return isMuted; }
    void SetIsMuted(bool value);

    AudioSource* ThisAudioSource() const { return thisAudioSource.Get(); }
    AudioSource* MusicAudioSource(int index) const;
    int ActiveMusicSourceIndex() const { return activeMusicSourceIndex; }

private:
    Routine AnimateMusicCrossFade(float duration);

    RoutineHandle musicCrossFade;
    std::array<Ref<AudioSource>, 2> musicAudioSources;
    Ref<AudioSource> thisAudioSource;
    int activeMusicSourceIndex = 0;
    bool isMuted = false;
};

}  // namespace ec::fw
