// --profile: what a frame costs. Update is the engine's frame without drawing;
// submission is the renderer's CPU time for a frame; cold start runs from the
// launch to the end of the first drawn frame. Printed once at the end of a run.
#pragma once
#include <chrono>
#include <vector>

namespace ec::app {

class FrameProfile {
public:
    using Clock = std::chrono::steady_clock;

    void Start() { start_ = Clock::now(); }
    void FrameBegin() { frameStart_ = Clock::now(); }
    void Drawn(double submitMs, double renderWallMs);
    void FrameEnd();
    void Print() const;

private:
    Clock::time_point start_{};
    Clock::time_point frameStart_{};
    double renderWallMs_ = 0.0;
    double coldStartMs_ = -1.0;
    std::vector<double> updateMs_;
    std::vector<double> submitMs_;
};

}  // namespace ec::app
