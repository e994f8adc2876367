// Ogg Vorbis reading for the game's sounds, with Debian's stb_vorbis: mono or
// stereo, any sample rate from 1 Hz to 384 kHz, decoded whole to 16-bit
// signed samples, interleaved. A file that is not Ogg Vorbis, or damaged
// before its first sound, is refused with a reason. Its first and last pages
// alone give what it holds (a run with no sound needs its length, not its
// samples): a file damaged past its first page is refused only when decoded.
#pragma once
#include <optional>
#include <span>
#include <string>
#include "engine/audio/Wav.h"

namespace ec {

std::optional<PcmData> DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::string& error);

struct OggVorbisInfo {
    int channels = 0;
    int sampleRate = 0;
    std::size_t frames = 0;  // as many as the decode gives: its last page's end (0: not known)
};
// Refuses what is not Ogg Vorbis at all, without decoding.
std::optional<OggVorbisInfo> ReadOggVorbisInfo(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace ec
