// A sound: 16-bit samples in memory, mono or stereo, with its sample rate.
// Sounds are files "<assets>/<path>.ogg" (Ogg Vorbis; "<path>.wav" where no
// .ogg is) loaded by resource path
// ("Audio/Click"); a run keeps each loaded sound once. A missing file gives
// no sound and one warning, a malformed one no sound and one error naming the
// file. Scene fields name sounds by resource path ("" for none).
// While no audio device is open (a headless run, a page before its first
// tap) an Ogg sound is only read for its format and length: its samples are
// decoded when a device first asks for them, and damage past its first page
// is reported then.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "engine/audio/Vorbis.h"
#include "engine/audio/Wav.h"

namespace ec {

class AudioClip {
public:
    AudioClip(std::string name, PcmData pcm);
    // An Ogg Vorbis sound, decoded at the first Pcm().
    AudioClip(std::string name, const OggVorbisInfo& info, std::vector<std::uint8_t> encoded);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int Frequency() const { return sampleRate_; }
    std::size_t Samples() const { return frames_; }
    // Seconds at pitch 1.
    float Length() const;
    const PcmData& Pcm() const;
    // Unique for the process: the audio device keys its buffers by it.
    std::uint64_t Id() const { return id_; }

    // By resource path, cached for the run; null when missing or malformed.
    static std::shared_ptr<AudioClip> Load(std::string_view path);

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    std::size_t frames_;
    mutable PcmData pcm_;
    mutable std::vector<std::uint8_t> encoded_;  // until decoded
    std::uint64_t id_;
};

}  // namespace ec
