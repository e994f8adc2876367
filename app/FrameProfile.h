// --profile: what a frame costs, from the start of the engine's frame to the
// end of the swap (the wait for the next frame's turn is not in it). Update
// is the engine's frame without drawing; submission is the renderer's CPU
// time; present is the swap, with the GPU's (here: software GL's) work
// waited for; the whole frame is all three. Cold start runs from the start of
// the process (exec, dynamic loading and static init included) to the end of
// the first drawn frame. Printed once at the end of a run, with
// p50, p99 and max per line (with the draw calls, the 3D view's among them,
// and the triangles of each frame), then the first drawn frame alone, the worst
// frame begun in the first 5 s of the process, and the boot clock
// (CLOCK_BOOTTIME) at the end of the first drawn frame, for a launcher that
// times the cold start to better than the kernel's tick.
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
    void Print() const;

private:
    Clock::time_point start_{};
    Clock::time_point frameStart_{};
    double renderWallMs_ = 0.0;
    bool drawn_ = false;
    double coldStartMs_ = -1.0;
    double firstFrameBootSeconds_ = -1.0;
    double worstEarlyFrameMs_ = 0.0;  // begun in the first 5 s
    std::vector<double> updateMs_;
    std::vector<double> submitMs_;
    std::vector<double> presentMs_;
    std::vector<double> frameMs_;  // drawn frames only
    std::vector<double> drawCalls_;
    std::vector<double> sceneDrawCalls_;
    std::vector<double> triangles_;
};

}  // namespace ec::app
