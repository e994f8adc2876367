/*
 * Turns the bytes of a RIFF WAVE file into 16-bit interleaved samples and back. Decoding first
 * walks the chunks, keeping the format fields and a view of the sample bytes, then checks them,
 * then converts; so the format and data chunks may come in either order, and other chunks are
 * skipped. The small helpers build and split little-endian numbers byte by byte, so they work on
 * any host byte order and alignment. Encoding writes one fixed layout, a 44-byte header followed
 * by the samples.
 */
#include "engine/audio/Wav.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

namespace ec {
namespace {

// Each byte is widened to unsigned before its shift, because a promoted int shifted by 24 could
// reach the sign bit. The caller makes sure that four bytes are there.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
// Compares exactly four bytes, so `t` needs at least four characters; that is why "fmt " carries
// its space.
bool Tag(const std::uint8_t* p, std::string_view t) { return std::memcmp(p, t.data(), 4) == 0; }

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& out, std::string_view t) { out.insert(out.end(), t.begin(), t.end()); }

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

std::optional<PcmData> DecodeWav(std::span<const std::uint8_t> b, std::string& error) {
    if (b.size() < 12 || !Tag(b.data(), "RIFF") || !Tag(b.data() + 8, "WAVE")) {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    std::size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const std::uint32_t size = U32(b.data() + pos + 4);
        const std::uint8_t* body = b.data() + pos + 8;
        // Cannot wrap, as the loop condition leaves at least the 8 header bytes after pos.
        const std::size_t avail = b.size() - pos - 8;
        if (size > avail) {
            error = "a chunk runs past the end of the file";
            return std::nullopt;
        }
        if (Tag(b.data() + pos, "fmt ")) {
            if (size < 16) {
                error = "the format chunk is too short";
                return std::nullopt;
            }
            format = U16(body);
            channels = U16(body + 2);
            rate = U32(body + 4);
            bits = U16(body + 14);
            // Reading bytes 24 and 25 of the body needs a size of 26. A shorter extensible chunk
            // keeps 0xFFFE and is refused below as unsupported.
            if (format == kFormatExtensible && size >= 26) format = U16(body + 24);  // the sub-format's first two bytes
            haveFormat = true;
        } else if (Tag(b.data() + pos, "data")) {
            data = b.subspan(pos + 8, size);
            haveData = true;
        }
        // A 5-byte chunk moves pos by 8 + 5 + 1 = 14. When the last chunk lacks its pad byte, pos
        // lands one past the end and the loop simply stops.
        pos += 8 + static_cast<std::size_t>(size) + (size & 1u);  // chunks are padded to even sizes
    }
    if (!haveFormat || !haveData) {
        error = haveFormat ? "no data chunk" : "no format chunk";
        return std::nullopt;
    }
    if (channels < 1 || channels > 2) {
        error = "only mono and stereo sounds are supported, not " + std::to_string(channels) + " channels";
        return std::nullopt;
    }
    if (rate < 1 || rate > 384000) {
        error = "the sample rate " + std::to_string(rate) + " is out of range";
        return std::nullopt;
    }
    const bool pcm8 = format == kFormatPcm && bits == 8, pcm16 = format == kFormatPcm && bits == 16;
    const bool float32 = format == kFormatFloat && bits == 32;
    if (!pcm8 && !pcm16 && !float32) {
        error = "unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits";
        return std::nullopt;
    }
    PcmData pcm;
    pcm.channels = channels;
    pcm.sampleRate = static_cast<int>(rate);
    // Never zero here, since the checks above leave 1, 2 or 4 bytes per sample and 1 or 2
    // channels. The division below drops a partial last frame: 10 bytes of 16-bit stereo give 2
    // frames, so 4 samples.
    const std::size_t bytesPerFrame = static_cast<std::size_t>(bits / 8) * channels;
    const std::size_t frames = data.size() / bytesPerFrame;
    pcm.samples.resize(frames * channels);
    // One loop per format: the game's own sounds (16-bit) decode at memory speed.
    const std::size_t n = pcm.samples.size();
    if (pcm16) {
        if constexpr (std::endian::native == std::endian::little) std::memcpy(pcm.samples.data(), data.data(), n * 2);
        else
            for (std::size_t i = 0; i < n; ++i) pcm.samples[i] = static_cast<std::int16_t>(U16(data.data() + 2 * i));
    } else if (pcm8) {
        // Unsigned bytes have their middle at 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        for (std::size_t i = 0; i < n; ++i) pcm.samples[i] = static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) << 8);
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t raw = U32(data.data() + 4 * i);
            float f = 0.0f;
            std::memcpy(&f, &raw, 4);
            // A NaN would slip through both comparisons of the clamp and has no integer to round
            // to, so it becomes silence, as infinities do.
            if (!std::isfinite(f)) f = 0.0f;
            const float c = f < -1.0f ? -1.0f : (f > 1.0f ? 1.0f : f);
            pcm.samples[i] = static_cast<std::int16_t>(std::lround(c * 32767.0f));
        }
    }
    return pcm;
}

std::vector<std::uint8_t> EncodeWav(const PcmData& pcm) {
    const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes, hence 36.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, kFormatPcm);
    Put16(out, static_cast<std::uint16_t>(pcm.channels));
    Put32(out, static_cast<std::uint32_t>(pcm.sampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    Put32(out, static_cast<std::uint32_t>(pcm.sampleRate * pcm.channels * 2));
    Put16(out, static_cast<std::uint16_t>(pcm.channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (std::int16_t s : pcm.samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace ec
