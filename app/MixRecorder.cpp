/*
 * Streams mixed sound into a WAV file whose length is known only at the end. Open writes a header
 * for zero frames, each Frame call appends samples and adds to the frame count, and Close seeks
 * back to write the header again with the final sizes. Frame and Close do nothing while no file is
 * open.
 */
#include "app/MixRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace ec::app {
namespace {
// Shifting the bytes out one by one gives the little-endian order WAV needs, whatever the host's
// own byte order.
void Put32(std::FILE* out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    std::fwrite(b, 1, 4, out);
}
void Put16(std::FILE* out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    std::fwrite(b, 1, 2, out);
}
}  // namespace

bool MixRecorder::Open(const std::string& path, int rate) {
    path_ = path;
    rate_ = rate;
    // Close-on-exec ("e"), as every file the game writes: a program it starts inherits none.
    out_ = std::fopen(path.c_str(), "wbe");
    if (!out_) {
        log::Error("--audio-out {}: the file cannot be written", path);
        return false;
    }
    WriteHeader();
    return true;
}

void MixRecorder::WriteHeader() {
    // A stereo frame of 16-bit samples takes 4 bytes. The cap keeps 36 + data within 32 bits, so a
    // very long recording states the largest size rather than a wrapped one. One second at 48000
    // Hz gives data 192000 and a RIFF size of 192036.
    const std::uint32_t data = static_cast<std::uint32_t>(std::min<std::uint64_t>(frames_ * 4, 0xFFFFFFFFull - 36));
    std::fwrite("RIFF", 1, 4, out_);
    Put32(out_, 36 + data);
    std::fwrite("WAVEfmt ", 1, 8, out_);
    Put32(out_, 16);
    Put16(out_, 1);  // PCM
    Put16(out_, 2);
    Put32(out_, static_cast<std::uint32_t>(rate_));
    Put32(out_, static_cast<std::uint32_t>(rate_) * 4);
    Put16(out_, 4);
    Put16(out_, 16);
    std::fwrite("data", 1, 4, out_);
    Put32(out_, data);
}

void MixRecorder::Frame(double seconds) {
    if (!out_ || std::ferror(out_)) return;
    // The fraction left over is carried to the next call, so rounding never adds up to drift. At
    // 22050 Hz, steps of 0.01 s owe 220.5 frames: the first call mixes 220, the second 221.
    owed_ += seconds * rate_;
    const int frames = static_cast<int>(owed_);
    if (frames <= 0) return;
    owed_ -= frames;
    mix_.resize(static_cast<std::size_t>(frames) * 2);
    pcm_.resize(mix_.size());
    AudioDevice::Render(mix_.data(), frames);
    for (std::size_t i = 0; i < mix_.size(); ++i) {
        const float v = mix_[i];
        // The peak is taken before the clamp, so the summary can show a level above 0 dBFS.
        peak_ = std::max(peak_, std::fabs(v));
        if (std::fabs(v) >= 1.0f) ++clipped_;
        pcm_[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    }
    std::fwrite(pcm_.data(), sizeof(std::int16_t), pcm_.size(), out_);
    frames_ += static_cast<std::uint64_t>(frames);
}

void MixRecorder::Close() {
    if (!out_) return;
    // fseek, unlike rewind, leaves the stream's error flag set, so a write that failed in an
    // earlier Frame is still seen below.
    const bool rewound = std::fseek(out_, 0, SEEK_SET) == 0;
    WriteHeader();
    const bool written = rewound && !std::ferror(out_);
    // Closing flushes what is still buffered, so a full disk may show only here.
    const bool closed = std::fclose(out_) == 0;
    out_ = nullptr;
    if (!written || !closed) {
        log::Error("--audio-out {}: the file could not be completed", path_);
        return;
    }
    // Silence has no finite level in decibels, so it is shown as -120. A peak of 0.5 gives about
    // -6.0.
    const double db = peak_ > 0.0f ? 20.0 * std::log10(peak_) : -120.0;
    std::printf("audio: %s: %.1f s, peak %.1f dBFS, %llu samples clipped\n", path_.c_str(),
                static_cast<double>(frames_) / rate_, db, static_cast<unsigned long long>(clipped_));
    std::fflush(stdout);
}

}  // namespace ec::app
