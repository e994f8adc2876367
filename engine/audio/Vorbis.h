// Ogg Vorbis reading for the game's sounds, with Debian's stb_vorbis: mono or
// stereo, any sample rate from 1 Hz to 384 kHz, decoded whole to 16-bit
// signed samples, interleaved. A file that is not Ogg Vorbis, or damaged
// before its first sound, is refused with a reason.
#pragma once
#include <optional>
#include <span>
#include <string>
#include "engine/audio/Wav.h"

namespace ec {

std::optional<PcmData> DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace ec
