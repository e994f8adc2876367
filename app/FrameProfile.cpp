#include "app/FrameProfile.h"

#include <algorithm>
#include <cstdio>

namespace ec::app {
namespace {
double Ms(FrameProfile::Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Line(const char* name, std::vector<double> v) {
    if (v.empty()) return;
    std::sort(v.begin(), v.end());
    auto at = [&](std::size_t percent) { return v[std::min(v.size() - 1, v.size() * percent / 100)]; };
    std::printf("%-28s p50 %.3f ms  p99 %.3f ms  max %.3f ms  (%zu frames)\n", name, at(50), at(99), v.back(), v.size());
}
}  // namespace

void FrameProfile::Drawn(double submitMs, double presentMs, double renderWallMs) {
    submitMs_.push_back(submitMs);
    presentMs_.push_back(presentMs);
    renderWallMs_ += renderWallMs;
    drawn_ = true;
    if (coldStartMs_ < 0.0) coldStartMs_ = Ms(Clock::now() - start_);
}

void FrameProfile::FrameEnd() {
    const double whole = Ms(Clock::now() - frameStart_);
    updateMs_.push_back(whole - renderWallMs_);
    if (drawn_) frameMs_.push_back(whole);
    renderWallMs_ = 0.0;
    drawn_ = false;
}

void FrameProfile::Print() const {
    Line("update (engine and game)", updateMs_);
    Line("draw submission", submitMs_);
    Line("present (swap, GPU done)", presentMs_);
    Line("whole frame", frameMs_);
    if (coldStartMs_ >= 0.0) std::printf("%-28s %.1f ms\n", "cold start to first frame", coldStartMs_);
    std::fflush(stdout);
}

}  // namespace ec::app
