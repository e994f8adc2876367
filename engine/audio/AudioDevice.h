// The run's sound output over OpenAL Soft, opened on first use.
//   System   the machine's default sound device. Where there is none (CI,
//            containers, headless machines) the run goes on silently after
//            ONE info line; the libraries' own complaints are kept quiet
//            (ALSOFT_LOGLEVEL, if unset, and the ALSA error handler).
//   Loopback an OpenAL Soft loopback device: nothing reaches a speaker and the
//            mix is rendered on demand (Render), the same every time: tests.
//   Off      no OpenAL at all.
// Silence changes nothing for the game: sources keep their state and timing.
// Set-up for a run: Configure before the first source plays. ALSOFT_DRIVERS=null
// in the environment gives a working silent System device.
// Not here: 3D positioning (every source is 2D), streaming, effects.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ec {

class AudioClip;

enum class AudioOutput { System, Loopback, Off };

// The open OpenAL device and context, with a buffer per sound and a pool of
// voices for one-shots. Sources hold it weakly: once the run's device is gone
// they stop touching OpenAL.
class AudioBackend {
    struct Key {
        explicit Key() = default;
    };

public:
    explicit AudioBackend(Key) {}
    ~AudioBackend();
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    // The OpenAL buffer of a sound, made on first use (0 when that failed).
    unsigned BufferFor(const AudioClip& clip);
    // A new OpenAL source set up as 2D (0 when none could be made).
    unsigned CreateSource();
    void DeleteSource(unsigned source);
    // Plays a sound once on a voice of the pool; the oldest voice is taken
    // when every voice is busy.
    void PlayOneShot(const AudioClip& clip, float gain, float pitch);
    // Voices of the pool playing now.
    int ActiveOneShots();
    void StopOneShots();
    // Loopback only: mixes `frames` stereo frames of 32-bit float samples.
    void Render(float* interleavedStereo, int frames);

    // Null (after one info line) when the output cannot be opened.
    static std::shared_ptr<AudioBackend> Open(AudioOutput output, int loopbackRate);

private:
    static std::shared_ptr<AudioBackend> OpenSystem();
    static std::shared_ptr<AudioBackend> OpenLoopback(int rate);

    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    std::unordered_map<std::uint64_t, unsigned> buffers_;
    std::vector<unsigned> voices_;      // one-shot voices, oldest start first
    std::vector<unsigned> sources_;     // sources made for AudioSource components
    void (*render_)(void*, void*, int) = nullptr;
};

class AudioDevice {
public:
    static constexpr int kDefaultLoopbackRate = 48000;
    static constexpr int kOneShotVoices = 32;

    // Before the first use in a run; a later call closes what is open.
    static void Configure(AudioOutput output, int loopbackRate = kDefaultLoopbackRate);
    static AudioOutput Output();
    // The backend, opened on first call; null when the run is silent.
    static std::shared_ptr<AudioBackend> Backend();
    // True when sound really goes out (or is rendered, for Loopback).
    static bool IsAudible();
    // Loopback only: mixes frames (zeros when silent).
    static void Render(float* interleavedStereo, int frames);
};

}  // namespace ec
