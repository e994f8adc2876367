// RIFF WAVE reading and writing for the game's sounds: PCM 8-bit unsigned,
// 16-bit signed and 32-bit float, mono or stereo, any sample rate from 1 Hz to
// 384 kHz. Samples come out as 16-bit signed, interleaved. Malformed or
// truncated files are refused with a reason; nothing is read past the data.
// Not here: compressed formats (ADPCM, MP3, Vorbis), more than two channels.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ec {

struct PcmData {
    int channels = 1;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;  // interleaved, frames * channels
    std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// The decoded sound, or nullopt with `error` set.
std::optional<PcmData> DecodeWav(std::span<const std::uint8_t> bytes, std::string& error);
// A 16-bit PCM file of the data.
std::vector<std::uint8_t> EncodeWav(const PcmData& pcm);

}  // namespace ec
