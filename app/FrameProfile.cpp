#include "app/FrameProfile.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace ec::app {
namespace {
double Ms(FrameProfile::Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Line(const char* name, std::vector<double> v) {
    if (v.empty()) return;
    std::sort(v.begin(), v.end());
    const double mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
    const double p99 = v[std::min(v.size() - 1, v.size() * 99 / 100)];
    std::printf("%-28s mean %.3f ms  p99 %.3f ms  max %.3f ms  (%zu frames)\n", name, mean, p99, v.back(), v.size());
}
}  // namespace

void FrameProfile::Drawn(double submitMs, double renderWallMs) {
    submitMs_.push_back(submitMs);
    renderWallMs_ += renderWallMs;
    if (coldStartMs_ < 0.0) coldStartMs_ = Ms(Clock::now() - start_);
}

void FrameProfile::FrameEnd() {
    updateMs_.push_back(Ms(Clock::now() - frameStart_) - renderWallMs_);
    renderWallMs_ = 0.0;
}

void FrameProfile::Print() const {
    Line("update (engine and game)", updateMs_);
    Line("draw submission", submitMs_);
    if (coldStartMs_ >= 0.0) std::printf("%-28s %.1f ms\n", "cold start to first frame", coldStartMs_);
    std::fflush(stdout);
}

}  // namespace ec::app
