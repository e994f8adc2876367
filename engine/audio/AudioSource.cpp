/*
 * Plays one clip per component and keeps its own clock beside OpenAL's. The play state and
 * position live in the component and advance in Update, so a sound starts, loops and ends on time
 * even with no device. The OpenAL source is made when a play first needs it and is held next to a
 * weak pointer to its backend. Setters store their value first and pass it on if a source exists;
 * each start applies the stored values again.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>
#include <AL/al.h>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace ec {

EC_REGISTER_COMPONENT(AudioSource);

namespace {
// OpenAL needs a positive pitch.
float AlPitch(float pitch) { return std::max(pitch, 0.01f); }
}  // namespace

AudioSource::AudioSource() = default;

// When the lock fails the source was already freed with its backend, and no OpenAL call is made.
AudioSource::~AudioSource() {
    // The run's device may already be gone (it closes with the run's state).
    if (auto b = backend_.lock(); b && voice_) b->DeleteSource(voice_);
}

void AudioSource::Read(Fields& f) {
    std::string clipPath;
    f("clip", clipPath);
    if (!clipPath.empty()) clip_ = AudioClip::Load(clipPath);
    f("volume", volume_);
    volume_ = std::clamp(volume_, 0.0f, 1.0f);
    // Kept unclamped: OpenAL gets at least 0.01, while the clock in Update counts a negative pitch
    // as 0.
    f("pitch", pitch_);
    f("loop", loop_);
    f("playOnAwake", playOnAwake_);
}

void AudioSource::Awake() {
    // Opening the device at the first source gives its one info line at launch.
    AudioDevice::Backend();
    if (playOnAwake_ && clip_) Play();
}

// Gives the OpenAL source, making one if the backend is not the one remembered. A name from an
// earlier backend is simply overwritten, as it ended with that backend.
unsigned AudioSource::Voice() {
    auto b = AudioDevice::Backend();
    if (!b) return 0;
    if (backend_.lock() != b) {  // first use, or the run's output was reconfigured
        backend_ = b;
        voice_ = b->CreateSource();
        if (voice_) ApplyAll(voice_);
    }
    return voice_;
}

// Neither opens the device nor makes a source, so changing the volume of a sound not yet played
// costs nothing in OpenAL.
unsigned AudioSource::ExistingVoice() const {
    auto b = backend_.lock();
    return b && voice_ ? voice_ : 0;
}

void AudioSource::ApplyAll(unsigned v) {
    alSourcef(v, AL_GAIN, volume_);
    alSourcef(v, AL_PITCH, AlPitch(pitch_));
    alSourcei(v, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

void AudioSource::Trace(const char* op, const AudioClip* clip, float volume) const {
    if (!trace::Enabled()) return;
    trace::Write("audio", {{"op", op},
                            {"object", GetGameObject().Name()},
                            {"clip", clip ? clip->Name() : std::string()},
                            {"volume", volume},
                            {"pitch", pitch_},
                            {"loop", loop_ && std::string_view(op) != "oneShot"}});
}

void AudioSource::Update() {
    if (!playing_ || paused_ || !clip_) return;
    // Counts seconds of the clip, not of the wall: a 2 s clip at pitch 2 ends after 1 s. Time
    // scaling of the game does not affect it, and at pitch 0 or below it stands still.
    position_ += Time::UnscaledDeltaTime() * std::max(pitch_, 0.0f);
    // A device that opened after the play (a page's sound starts with the
    // first tap) takes a loop up where it is.
    if (loop_ && !ExistingVoice() && AudioDevice::Backend()) StartVoiceAt(std::fmod(position_, std::max(clip_->Length(), 1e-3f)));
    const float length = clip_->Length();
    if (position_ < length) return;
    if (loop_ && length > 0.0f) {
        // The remainder is kept so that loops do not drift: 2.1 s into a 2 s clip becomes 0.1 s. A
        // loop of zero length takes the other branch and ends.
        position_ = std::fmod(position_, length);
    } else {
        playing_ = false;
        position_ = 0.0f;
    }
}

// A paused sound still has playing_ set, so it is stopped too. Enabling again does not resume it,
// and one-shots already started play on.
void AudioSource::OnDisable() {
    if (playing_) Stop();
}

// Starts from the beginning even when already playing or paused. The state is set before the voice
// is asked for, so the play counts in a silent run as well.
void AudioSource::Play() {
    if (!clip_ || !IsActiveAndEnabled()) return;
    playing_ = true;
    paused_ = false;
    position_ = 0.0f;
    Trace("play", clip_.get(), volume_);
    StartVoiceAt(0.0f);
}

void AudioSource::StartVoiceAt(float seconds) {
    const unsigned v = Voice();
    if (!v) return;
    auto b = backend_.lock();
    ApplyAll(v);
    // The buffer can be changed only on a stopped source. A buffer of 0 detaches the old sound,
    // leaving this play silent while its clock runs.
    alSourceStop(v);
    const unsigned buffer = b->BufferFor(*clip_);
    alSourcei(v, AL_BUFFER, static_cast<ALint>(buffer));
    if (!buffer) return;
    // The offset refers to the attached buffer, so it is set after it.
    if (seconds > 0.0f) alSourcef(v, AL_SEC_OFFSET, seconds);
    alSourcePlay(v);
}

void AudioSource::Stop() {
    // Remembered before the reset, so a stop is traced only if something was playing.
    const bool was = playing_;
    playing_ = false;
    paused_ = false;
    position_ = 0.0f;
    if (was) Trace("stop", clip_.get(), volume_);
    if (const unsigned v = ExistingVoice()) alSourceStop(v);
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    // playing_ stays true; Update returns early while paused, which holds the position.
    paused_ = true;
    Trace("pause", clip_.get(), volume_);
    if (const unsigned v = ExistingVoice()) alSourcePause(v);
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    Trace("unpause", clip_.get(), volume_);
    // On a paused source this resumes where it stood instead of starting over.
    if (const unsigned v = ExistingVoice()) alSourcePlay(v);
}

// Uses a voice of the shared pool, so it overlaps the component's own clip and leaves its position
// alone. Volume 0.5 with scale 0.6 plays at 0.3; later volume or pitch changes do not reach it.
void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip || !IsActiveAndEnabled()) return;
    ++oneShots_;
    const float gain = std::clamp(volume_ * volumeScale, 0.0f, 1.0f);
    Trace("oneShot", clip.get(), gain);
    if (auto b = AudioDevice::Backend()) b->PlayOneShot(*clip, gain, pitch_);
}

// Setting the same clip again leaves its play running. Otherwise the stop comes before the swap,
// so the trace names the old clip, and the new one waits for Play.
void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // A new clip does not carry the old one's play on.
    if (playing_) Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (const unsigned v = ExistingVoice()) alSourcef(v, AL_GAIN, volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
    if (const unsigned v = ExistingVoice()) alSourcef(v, AL_PITCH, AlPitch(pitch_));
}

// Turned off during play, the sound ends with the current pass, since Update has kept the position
// within the clip.
void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (const unsigned v = ExistingVoice()) alSourcei(v, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

}  // namespace ec
