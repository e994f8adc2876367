// --profile: what a frame costs, from the start of the engine's frame to the
// end of the swap (the wait for the next frame's turn is not in it). Update
// is the engine's frame without drawing; submission is the renderer's CPU
// time; present is the swap, with the GPU's (here: software GL's) work
// waited for; the whole frame is all three. Printed once at the end of a
// run, with p50, p99 and max per line (with the draw calls, the 3D view's
// among them, and the triangles of each frame).
// The launch: a player sees the loader first, then the game. Cold start runs
// from the start of the process (exec, dynamic loading and static init
// included) to the end of the first frame shown (the loader's), and to the
// end of the game's first; "first frame" is the work of the first frame
// shown, and each later frame lasts from the previous one's end to its own
// (so what runs between frames counts too): "first game frame" is the one
// the game's first drawing ends, "worst frame, first 5 s" the longest of the
// frames ended in the first 5 s of the process. Then the boot clock
// (CLOCK_BOOTTIME) at the end of both first frames, for a launcher that times
// the cold start to better than the kernel's tick.
#pragma once
#include <chrono>
#include <vector>

namespace ec::app {

class FrameProfile {
public:
    using Clock = std::chrono::steady_clock;

    // Reads when the process started; call once, early in the launch.
    void Start();
    void FrameBegin() { frameStart_ = Clock::now(); }
    void Drawn(double submitMs, double presentMs, double renderWallMs, int drawCalls, int sceneDrawCalls, int triangles);
    void FrameEnd();
    // After each frame shown, the loader's and the game's; `begun` is when
    // its work began.
    void Presented(Clock::time_point begun, bool game);
    void Print() const;

private:
    Clock::time_point start_{};
    Clock::time_point frameStart_{};
    double renderWallMs_ = 0.0;
    bool drawn_ = false;
    struct Shown {
        double coldStartMs = -1.0;
        double frameMs = 0.0;
        double bootSeconds = -1.0;
    };
    Shown first_, firstGame_;
    Clock::time_point lastShown_{};
    bool shown_ = false;
    double worstEarlyFrameMs_ = 0.0;  // ended in the first 5 s
    std::vector<double> updateMs_;
    std::vector<double> submitMs_;
    std::vector<double> presentMs_;
    std::vector<double> frameMs_;  // drawn frames only
    std::vector<double> drawCalls_;
    std::vector<double> sceneDrawCalls_;
    std::vector<double> triangles_;
};

}  // namespace ec::app
