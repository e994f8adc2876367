// The sound service: one-shot effects, music on two alternating sources with
// a cross-fade, music pause and resume, and a saved mute switch ("TMP_M")
// with a change notice. A static facade over AudioManagerBehaviour, which
// lives on the persistent holder and owns the sources, so sound survives
// scene loads. Muting silences effects (they are refused) and music (volume 0;
// the track keeps running). Before launch every operation does nothing.
// A later PlayMusic takes over a cross-fade still running: the latest track
// is what plays once the fades end.
#pragma once
#include <memory>
#include "engine/core/Multicast.h"

namespace ec {
class AudioClip;
}

namespace ec::fw {

class AudioManagerBehaviour;

class AudioManager {
public:
    using AudioStateChangeDelegate = Multicast<>;

    // Launch initializer (depends on PubSubManager): creates the behaviour
    // (which restores the saved mute state and so raises OnAudioStateChange once).
    static void Initialize();

    static bool IsMuted();
    static void Mute();
    static void UnMute();
    // `pitch` scales speed and tone of this one play (1: as recorded).
    static void PlaySfx(const std::shared_ptr<AudioClip>& audioClip, float volume, float pitch = 1.0f);
    static void PlayMusic(const std::shared_ptr<AudioClip>& clip, float fadeDuration);
    static void PauseMusic();
    static void ResumeMusic();

    // Null before launch or once destroyed.
    static AudioManagerBehaviour* Behaviour();
    // Starts with a do-nothing handler; handlers run in the order added.
    static AudioStateChangeDelegate& OnAudioStateChange();
};

}  // namespace ec::fw
