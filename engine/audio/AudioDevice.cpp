/*
 * Opens the run's OpenAL output on demand and owns the OpenAL objects made on it. AudioDevice
 * keeps the run's choice of output and the one backend opened from it; AudioBackend holds the
 * device, its context, a buffer per sound, the component sources and the one-shot voices. A
 * failure to open becomes a null backend, which callers take as silence. OpenAL calls act on the
 * current context, which opening a backend sets and its destructor clears.
 */
#include "engine/audio/AudioDevice.h"

#include <dlfcn.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__  // a page's OpenAL (emscripten's, over Web Audio) has no extensions
#include <AL/alext.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"

namespace ec {
namespace {

#ifdef __EMSCRIPTEN__
// Whether the page has had the player's first tap, click or key.
EM_JS(int, ec_page_had_gesture, (), {
    return !navigator.userActivation || navigator.userActivation.hasBeenActive ? 1 : 0;
});
#endif

// `tried` tells "not opened yet" from "opened and failed"; both have a null backend. It keeps a
// machine without sound from being probed at each call.
struct DeviceState {
    AudioOutput output = AudioOutput::System;
    int loopbackRate = AudioDevice::kDefaultLoopbackRate;
    bool tried = false;
    bool waitNoted = false;  // the page's wait for a gesture was logged
    std::shared_ptr<AudioBackend> backend;
};
DeviceState& S() { return RunState::Get<DeviceState>(); }

// ALSA prints its own lines to stderr when it finds no card; they are not
// ours to show. The handler may be called from OpenAL's mixing thread, so it
// only drops the message.
extern "C" void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// Runs before the first OpenAL call in Open, because opening a device is what makes the libraries
// print.
void QuietenLibraries() {
#ifdef __EMSCRIPTEN__
    return;  // no ALSA in a page
#endif
    // Once per process rather than per run, as the environment and the ALSA handler are
    // process-wide.
    static bool done = false;
    if (done) return;
    done = true;
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);  // a user's own setting wins
    if (void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) set(&QuietAlsa);
        // Kept loaded: OpenAL loads the same library and the handler must stay.
    }
}

ALenum FormatOf(const AudioClip& clip) { return clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

#ifndef __EMSCRIPTEN__
// An extension function has to be looked up by name; the static keeps the pointer after the first
// call. If the lookup fails, `out` is left as it was.
void RenderLoopback(void* device, void* out, int frames) {
    static auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (render) render(static_cast<ALCdevice*>(device), out, frames);
}
#endif

}  // namespace

std::shared_ptr<AudioBackend> AudioBackend::OpenSystem() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        log::Info("audio: no sound device found; the game runs silently");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // The context goes before the device on failure: OpenAL refuses to close a device that still
    // has contexts.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        log::Info("audio: the sound device could not be started; the game runs silently");
        return nullptr;
    }
    auto b = std::make_shared<AudioBackend>(Key{});
    b->device_ = device;
    b->context_ = context;
    return b;
}

std::shared_ptr<AudioBackend> AudioBackend::OpenLoopback(int rate) {
#ifdef __EMSCRIPTEN__
    (void)rate;
    log::Info("audio: OpenAL has no loopback device; the game runs silently");
    return nullptr;
#else
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        log::Info("audio: OpenAL has no loopback device; the game runs silently");
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    // The mix format has to agree with Render's buffer: stereo floats, two per frame. HRTF is
    // turned off so that the stereo mix is not filtered for headphones.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                            ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE, 0};
    ALCcontext* context = device ? alcCreateContext(device, attrs) : nullptr;
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        log::Info("audio: the loopback device could not be started; the game runs silently");
        return nullptr;
    }
    auto b = std::make_shared<AudioBackend>(Key{});
    b->device_ = device;
    b->context_ = context;
    // Set for loopback alone; without it Render writes zeros.
    b->render_ = &RenderLoopback;
    return b;
#endif
}

std::shared_ptr<AudioBackend> AudioBackend::Open(AudioOutput output, int loopbackRate) {
    if (output == AudioOutput::Off) return nullptr;
    QuietenLibraries();
    return output == AudioOutput::Loopback ? OpenLoopback(loopbackRate) : OpenSystem();
}

// The order matters. This context is made current first, since the deletions act on the current
// one. Sources go before buffers, because a buffer still attached to a source cannot be deleted.
// The context is then released, destroyed, and its device closed last.
AudioBackend::~AudioBackend() {
    alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
    for (ALuint v : voices_) alSourceStop(v);
    if (!voices_.empty()) alDeleteSources(static_cast<ALsizei>(voices_.size()), voices_.data());
    for (ALuint s : sources_) alSourceStop(s);
    if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    for (auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

// Buffers are kept by clip id until the backend closes, so many sources can share one. A failure
// is remembered as 0, and later calls return that without another attempt.
unsigned AudioBackend::BufferFor(const AudioClip& clip) {
    if (auto it = buffers_.find(clip.Id()); it != buffers_.end()) return it->second;
    // Clears an error left by an earlier call, which the check below would otherwise take for its
    // own.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // May decode the Ogg here, so the first play of a sound can cost more than later ones.
    const auto& samples = clip.Pcm().samples;
    if (alGetError() == AL_NO_ERROR && !samples.empty())
        alBufferData(buffer, FormatOf(clip), samples.data(), static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)),
                     clip.Frequency());
    if (alGetError() != AL_NO_ERROR || samples.empty()) {
        if (buffer) alDeleteBuffers(1, &buffer);
        log::Warn("audio: the sound \"{}\" could not be handed to the device; it stays silent", clip.Name());
        buffer = 0;
    }
    buffers_.emplace(clip.Id(), buffer);
    return buffer;
}

// The name is listed in sources_, so the destructor can free a source that its component has not
// deleted.
unsigned AudioBackend::CreateSource() {
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;
    // 2D: at the listener, whatever the listener does.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    sources_.push_back(s);
    return s;
}

// A name not in the list is ignored, which covers 0 and the one-shot voices; those belong to the
// pool.
void AudioBackend::DeleteSource(unsigned source) {
    auto it = std::find(sources_.begin(), sources_.end(), source);
    if (it == sources_.end()) return;
    sources_.erase(it);
    ALuint s = source;
    alSourceStop(s);
    alDeleteSources(1, &s);
}

// Looks for a voice in three steps: an idle one, a new one while the pool is below its limit, then
// the one started longest ago. With voices 5, 6, 7 and only 6 idle, 6 is taken and the order
// becomes 5, 7, 6.
void AudioBackend::PlayOneShot(const AudioClip& clip, float gain, float pitch) {
    const ALuint buffer = BufferFor(clip);
    if (!buffer) return;
    ALuint voice = 0;
    for (ALuint v : voices_) {
        ALint state = AL_STOPPED;
        alGetSourcei(v, AL_SOURCE_STATE, &state);
        // A paused voice counts as busy, so its sound is not replaced while another voice is idle.
        if (state != AL_PLAYING && state != AL_PAUSED) {
            voice = v;
            break;
        }
    }
    if (!voice && static_cast<int>(voices_.size()) < AudioDevice::kOneShotVoices) {
        alGetError();
        alGenSources(1, &voice);
        if (alGetError() != AL_NO_ERROR) voice = 0;
        if (voice) {
            alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
            alSourcef(voice, AL_ROLLOFF_FACTOR, 0.0f);
            voices_.push_back(voice);
        }
    }
    if (!voice) {
        // Reached with an empty pool when OpenAL gave no voice at all; the sound is then dropped.
        if (voices_.empty()) return;
        voice = voices_.front();  // every voice busy: the oldest gives way
    }
    // Keep the list in start order: this voice is now the newest.
    voices_.erase(std::find(voices_.begin(), voices_.end(), voice));
    voices_.push_back(voice);
    // OpenAL rejects a new buffer on a voice that is playing or paused, so the voice is stopped
    // first.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(voice, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
    // OpenAL accepts only a positive pitch; zero or less becomes 0.01.
    alSourcef(voice, AL_PITCH, std::max(pitch, 0.01f));
    alSourcePlay(voice);
}

int AudioBackend::ActiveOneShots() {
    int n = 0;
    for (ALuint v : voices_) {
        ALint state = AL_STOPPED;
        alGetSourcei(v, AL_SOURCE_STATE, &state);
        n += state == AL_PLAYING ? 1 : 0;
    }
    return n;
}

// The voices stay in the pool, idle, for the next one-shots.
void AudioBackend::StopOneShots() {
    for (ALuint v : voices_) alSourceStop(v);
}

// `out` must hold 2 * frames floats: 512 frames need 1024.
void AudioBackend::Render(float* out, int frames) {
    if (render_) render_(device_, out, frames);
    else std::fill(out, out + 2 * frames, 0.0f);
}

void AudioDevice::Configure(AudioOutput output, int loopbackRate) {
    auto& s = S();
    // Drops the run's hold on the backend; the device closes once no caller keeps a shared pointer
    // to it. Clearing `tried` lets the next Backend() open the new output.
    s.backend.reset();
    s.tried = false;
    s.output = output;
    s.loopbackRate = loopbackRate;
}

AudioOutput AudioDevice::Output() { return S().output; }

// Opens at most once per Configure: success and failure are both kept. While a page waits for its
// gesture `tried` stays false, so each call asks again and the first one after the gesture opens
// the device.
std::shared_ptr<AudioBackend> AudioDevice::Backend() {
    auto& s = S();
    if (s.tried) return s.backend;
#ifdef __EMSCRIPTEN__
    // A browser lets audio start only after the player's first gesture; opened
    // before, it would stay suspended and warn at every sound. Until then the
    // run is silent (the sources keep their state and sound from the gesture on).
    if (s.output == AudioOutput::System && !ec_page_had_gesture()) {
        if (!std::exchange(s.waitNoted, true)) log::Info("audio: sound starts with the first tap or key");
        return nullptr;
    }
#endif
    // Set before opening, so a failed open is not repeated.
    s.tried = true;
    if (s.output == AudioOutput::Off) {
        log::Info("audio: sound is off for this run");
        return nullptr;
    }
    s.backend = AudioBackend::Open(s.output, s.loopbackRate);
    return s.backend;
}

// Asking can itself open the device.
bool AudioDevice::IsAudible() { return Backend() != nullptr; }

void AudioDevice::Render(float* out, int frames) {
    if (auto b = Backend()) b->Render(out, frames);
    else std::fill(out, out + 2 * frames, 0.0f);
}

}  // namespace ec
