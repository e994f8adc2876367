// Records what a headless run would sound like (--audio-out FILE): after each
// frame the loopback device mixes that frame's 1/60 s, which goes straight to
// a 16-bit stereo WAV file, so a bot run can be listened to and measured
// offline. The mix is the same every run. At the end one line gives its
// length, its peak and how many samples were clipped at full scale.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ec::app {

class MixRecorder {
public:
    MixRecorder() = default;
    ~MixRecorder() {
        if (out_) std::fclose(out_);
    }
    MixRecorder(const MixRecorder&) = delete;
    MixRecorder& operator=(const MixRecorder&) = delete;
    // False (with one error line) when the file cannot be written.
    bool Open(const std::string& path, int rate);
    // Mixes and writes one frame's worth of sound.
    void Frame(double seconds);
    // Completes the file's header and prints the summary line.
    void Close();
    bool IsOpen() const { return out_ != nullptr; }

private:
    void WriteHeader();

    std::FILE* out_ = nullptr;
    std::string path_;
    int rate_ = 48000;
    double owed_ = 0.0;  // frames of sound not yet mixed (a frame is not a whole number of samples)
    std::uint64_t frames_ = 0;
    std::uint64_t clipped_ = 0;
    float peak_ = 0.0f;
    std::vector<float> mix_;
    std::vector<std::int16_t> pcm_;
};

}  // namespace ec::app
