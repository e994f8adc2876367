#include "engine/audio/Vorbis.h"

#include <climits>
#include <cstdlib>
#include <memory>
// The implementation is compiled in libstb on the desktop and in
// web/StbImplementation.c in a page.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace ec {
namespace {

bool Usable(int channels, int rate, std::string& error) {
    if (channels < 1 || channels > 2) {
        error = std::to_string(channels) + " channels (mono or stereo only)";
        return false;
    }
    if (rate < 1 || rate > 384000) {
        error = "sample rate " + std::to_string(rate) + " Hz is out of range";
        return false;
    }
    return true;
}

bool Fits(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() <= static_cast<std::size_t>(INT_MAX)) return true;
    error = "too large for a sound";
    return false;
}

constexpr const char* kDamaged = "not an Ogg Vorbis sound, or damaged";

}  // namespace

std::optional<OggVorbisInfo> ReadOggVorbisInfo(std::span<const std::uint8_t> bytes, std::string& error) {
    if (!Fits(bytes, error)) return std::nullopt;
    int openError = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &openError, nullptr);
    if (!v) {
        error = kDamaged;
        return std::nullopt;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    OggVorbisInfo out;
    out.channels = info.channels;
    out.sampleRate = static_cast<int>(info.sample_rate);
    out.frames = stb_vorbis_stream_length_in_samples(v);
    stb_vorbis_close(v);
    if (!Usable(out.channels, out.sampleRate, error)) return std::nullopt;
    return out;
}

std::optional<PcmData> DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::string& error) {
    if (!Fits(bytes, error)) return std::nullopt;
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &decoded);
    const std::unique_ptr<short, decltype(&std::free)> owned(decoded, &std::free);
    if (frames < 0 || !decoded) {
        error = kDamaged;
        return std::nullopt;
    }
    if (!Usable(channels, rate, error)) return std::nullopt;
    PcmData pcm;
    pcm.channels = channels;
    pcm.sampleRate = rate;
    pcm.samples.assign(decoded, decoded + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    return pcm;
}

}  // namespace ec
