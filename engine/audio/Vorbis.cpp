/*
 * Turns Ogg Vorbis bytes held in memory into either the format and length alone or all the
 * samples. ReadOggVorbisInfo walks the container by hand: PageAt checks a page's bounds, the first
 * page gives channels and rate, and a backward search gives the length. DecodeOggVorbis hands the
 * whole buffer to stb_vorbis and copies the result out. Both share the size and format checks and
 * report a refusal through `error`.
 */
#include "engine/audio/Vorbis.h"

#include <climits>
#include <cstdint>
#include <cstring>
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
    // stb_vorbis takes the length as an int, so this must hold before DecodeOggVorbis casts the
    // size.
    if (bytes.size() <= static_cast<std::size_t>(INT_MAX)) return true;
    error = "too large for a sound";
    return false;
}

constexpr const char* kDamaged = "not an Ogg Vorbis sound, or damaged";

// Shifts in the highest byte first: 44 AC 00 00 gives 0xAC44, which is 44100. The caller must know
// that `n` bytes lie at `at`.
std::uint64_t LittleEndian(std::span<const std::uint8_t> b, std::size_t at, int n) {
    std::uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

// An Ogg page at `at`: whether its header and body lie within the bytes, and
// where its body starts.
struct OggPage {
    bool whole = false;
    std::size_t body = 0;
};
OggPage PageAt(std::span<const std::uint8_t> b, std::size_t at) {
    OggPage page;
    if (at + 27 > b.size() || std::memcmp(&b[at], "OggS", 4) != 0 || b[at + 4] != 0) return page;
    const std::size_t segments = b[at + 26];
    if (at + 27 + segments > b.size()) return page;
    std::size_t length = 0;
    // The segment table's entries add up to the body's length: a single entry of 30 puts the body
    // at `at` + 28 and its end at `at` + 58.
    for (std::size_t i = 0; i < segments; ++i) length += b[at + 27 + i];
    page.body = at + 27 + segments;
    page.whole = page.body + length <= b.size();
    return page;
}

}  // namespace

std::optional<OggVorbisInfo> ReadOggVorbisInfo(std::span<const std::uint8_t> bytes, std::string& error) {
    if (!Fits(bytes, error)) return std::nullopt;
    // The first page: its first packet is the identification header.
    const OggPage first = PageAt(bytes, 0);
    constexpr std::size_t kIdentification = 30;
    if (!first.whole || first.body + kIdentification > bytes.size() || bytes[first.body] != 1 ||
        std::memcmp(&bytes[first.body + 1], "vorbis", 6) != 0 || LittleEndian(bytes, first.body + 7, 4) != 0 ||
        (bytes[first.body + 29] & 1) == 0) {
        error = kDamaged;
        return std::nullopt;
    }
    OggVorbisInfo out;
    out.channels = bytes[first.body + 11];
    // A field of 0x80000000 or more turns negative in the cast, and Usable refuses it as below 1.
    out.sampleRate = static_cast<int>(LittleEndian(bytes, first.body + 12, 4));
    if (!Usable(out.channels, out.sampleRate, error)) return std::nullopt;
    // The length: the granule position of the last whole page that ends a packet.
    for (std::size_t at = bytes.size() >= 27 ? bytes.size() - 27 : 0;; --at) {
        if (std::memcmp(&bytes[at], "OggS", 4) == 0) {
            const OggPage page = PageAt(bytes, at);
            const std::uint64_t granule = LittleEndian(bytes, at + 6, 8);
            if (page.whole && granule != ~std::uint64_t{0}) {
                out.frames = granule <= 0xffffffffu ? static_cast<std::size_t>(granule) : 0;
                break;
            }
        }
        if (at == 0) break;
    }
    return out;
}

std::optional<PcmData> DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::string& error) {
    if (!Fits(bytes, error)) return std::nullopt;
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &decoded);
    // Takes ownership before any check, so that the early returns free the buffer too.
    const std::unique_ptr<short, decltype(&std::free)> owned(decoded, &std::free);
    if (frames < 0 || !decoded) {
        error = kDamaged;
        return std::nullopt;
    }
    if (!Usable(channels, rate, error)) return std::nullopt;
    PcmData pcm;
    pcm.channels = channels;
    pcm.sampleRate = rate;
    // stb_vorbis counts frames per channel: 1000 stereo frames are 2000 samples.
    pcm.samples.assign(decoded, decoded + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    return pcm;
}

}  // namespace ec
