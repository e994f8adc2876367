// A sound: 16-bit samples in memory, mono or stereo, with its sample rate.
// Sounds are files "<assets>/<path>.ogg" (Ogg Vorbis; "<path>.wav" where no
// .ogg is) loaded by resource path
// ("Audio/Click"); a run keeps each loaded sound once. A missing file gives
// no sound and one warning, a malformed one no sound and one error naming the
// file. Scene fields name sounds by resource path ("" for none).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include "engine/audio/Wav.h"

namespace ec {

class AudioClip {
public:
    AudioClip(std::string name, PcmData pcm);

    const std::string& Name() const { return name_; }
    int Channels() const { return pcm_.channels; }
    int Frequency() const { return pcm_.sampleRate; }
    std::size_t Samples() const { return pcm_.Frames(); }
    // Seconds at pitch 1.
    float Length() const;
    const PcmData& Pcm() const { return pcm_; }
    // Unique for the process: the audio device keys its buffers by it.
    std::uint64_t Id() const { return id_; }

    // By resource path, cached for the run; null when missing or malformed.
    static std::shared_ptr<AudioClip> Load(std::string_view path);

private:
    std::string name_;
    PcmData pcm_;
    std::uint64_t id_;
};

}  // namespace ec
