// A sound source on an object: one sound (`clip`) played, looped, paused and
// stopped, plus any number of one-shots that do not replace it. Volume is
// 0..1, pitch scales speed and tone. Sources are 2D (no distance or panning).
// Play state and position are kept here and advance with real (unscaled)
// time, so a silent run behaves exactly like an audible one. Every play,
// one-shot, pause, resume and stop writes an "audio" trace line (clip,
// volume, pitch, and whether it loops), with a device or without.
// Authored fields: "clip" (resource path of a sound), "volume", "pitch",
// "loop", "playOnAwake" (default true: plays its clip when it first wakes).
#pragma once
#include <memory>
#include <string>
#include "engine/scene/Component.h"

namespace ec {

class AudioBackend;
class AudioClip;

class AudioSource : public Component {
    EC_COMPONENT(AudioSource)
public:
    AudioSource();
    ~AudioSource() override;

    void Read(Fields& f) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // From the start of the clip; nothing without a clip or while inactive.
    void Play();
    void Stop();
    void Pause();
    // Resumes a paused play; nothing otherwise.
    void UnPause();
    // Plays `clip` once at volume * volumeScale with the current pitch.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return playing_ && paused_; }
    // Seconds into the clip.
    float Time() const { return position_; }
    int OneShotsPlayed() const { return oneShots_; }

    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip);
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

private:
    unsigned Voice();                // this source's OpenAL source, made on first need (0: silent)
    unsigned ExistingVoice() const;  // the same, never made here
    void ApplyAll(unsigned voice);
    // Plays the clip on this source's voice from `seconds` in (nothing when silent).
    void StartVoiceAt(float seconds);
    void Trace(const char* op, const AudioClip* clip, float volume) const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool playing_ = false;
    bool paused_ = false;
    float position_ = 0.0f;
    int oneShots_ = 0;
    std::weak_ptr<AudioBackend> backend_;  // the device voice_ belongs to
    unsigned voice_ = 0;
};

}  // namespace ec
