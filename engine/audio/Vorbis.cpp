#include "engine/audio/Vorbis.h"

#include <climits>
#include <cstdlib>
#include <memory>
// The implementation is compiled in libstb on the desktop and in
// web/StbImplementation.c in a page.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace ec {

std::optional<PcmData> DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "too large for a sound";
        return std::nullopt;
    }
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &decoded);
    const std::unique_ptr<short, decltype(&std::free)> owned(decoded, &std::free);
    if (frames < 0 || !decoded) {
        error = "not an Ogg Vorbis sound, or damaged";
        return std::nullopt;
    }
    if (channels < 1 || channels > 2) {
        error = std::to_string(channels) + " channels (mono or stereo only)";
        return std::nullopt;
    }
    if (rate < 1 || rate > 384000) {
        error = "sample rate " + std::to_string(rate) + " Hz is out of range";
        return std::nullopt;
    }
    PcmData pcm;
    pcm.channels = channels;
    pcm.sampleRate = rate;
    pcm.samples.assign(decoded, decoded + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    return pcm;
}

}  // namespace ec
