#include "app/FrameProfile.h"

#include <algorithm>
#include <exception>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#ifdef __linux__
#include <time.h>
#include <unistd.h>
#endif

namespace ec::app {
namespace {
double Ms(FrameProfile::Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Taken during static initialisation: the fallback where the kernel does not
// say when the process started (it misses exec and dynamic loading).
const FrameProfile::Clock::time_point kStaticInit = FrameProfile::Clock::now();

// How long ago the process started, from the kernel's record: /proc/self/stat
// field 22 (clock ticks since boot) against CLOCK_BOOTTIME, the clock it is
// counted on. This includes exec and dynamic loading, which a clock read in
// main or at static init cannot see; the tick (usually 10 ms) is its
// resolution. Negative when it cannot be read.
double ProcessAgeSeconds() {
#ifdef __linux__
    std::ifstream in("/proc/self/stat");
    std::string line;
    if (!std::getline(in, line)) return -1.0;
    // The command name (field 2) may hold spaces and parentheses: skip past its last ')'.
    const auto close = line.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22) startTicks = std::stoull(field);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (startTicks == 0 || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1.0;
    const double age = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
                       static_cast<double>(startTicks) / static_cast<double>(ticksPerSecond);
    return age >= 0.0 ? age : -1.0;
#else
    return -1.0;
#endif
}

double BootClockSeconds() {
#ifdef __linux__
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) == 0)
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
#endif
    return -1.0;
}

void Line(const char* name, std::vector<double> v, const char* unit = "ms", int decimals = 3) {
    if (v.empty()) return;
    std::sort(v.begin(), v.end());
    auto at = [&](std::size_t percent) { return v[std::min(v.size() - 1, v.size() * percent / 100)]; };
    std::printf("%-28s p50 %.*f %s  p99 %.*f %s  max %.*f %s  (%zu frames)\n", name, decimals, at(50), unit, decimals, at(99),
                unit, decimals, v.back(), unit, v.size());
}
}  // namespace

void FrameProfile::Start() {
    const Clock::time_point now = Clock::now();
    double age = -1.0;
    try {
        age = ProcessAgeSeconds();
    } catch (const std::exception&) {  // a malformed field: fall back
    }
    start_ = age >= 0.0 ? now - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(age))
                        : kStaticInit;
}

void FrameProfile::Drawn(double submitMs, double presentMs, double renderWallMs, int drawCalls, int sceneDrawCalls,
                         int triangles) {
    drawCalls_.push_back(drawCalls);
    sceneDrawCalls_.push_back(sceneDrawCalls);
    triangles_.push_back(triangles);
    submitMs_.push_back(submitMs);
    presentMs_.push_back(presentMs);
    renderWallMs_ += renderWallMs;
    drawn_ = true;
}

void FrameProfile::FrameEnd() {
    const double whole = Ms(Clock::now() - frameStart_);
    updateMs_.push_back(whole - renderWallMs_);
    if (drawn_) frameMs_.push_back(whole);
    renderWallMs_ = 0.0;
    drawn_ = false;
}

void FrameProfile::Presented(Clock::time_point begun, bool game) {
    const Clock::time_point now = Clock::now();
    const double frame = Ms(now - (shown_ ? lastShown_ : begun));
    const Shown here{Ms(now - start_), frame, BootClockSeconds()};
    if (!shown_) first_ = here;
    if (game && firstGame_.coldStartMs < 0.0) firstGame_ = here;
    if (here.coldStartMs < 5000.0) worstEarlyFrameMs_ = std::max(worstEarlyFrameMs_, frame);
    lastShown_ = now;
    shown_ = true;
}

void FrameProfile::Print() const {
    Line("update (engine and game)", updateMs_);
    Line("draw submission", submitMs_);
    Line("present (swap, GPU done)", presentMs_);
    Line("whole frame", frameMs_);
    Line("draw calls", drawCalls_, "", 0);
    Line("draw calls, 3D view", sceneDrawCalls_, "", 0);
    Line("triangles", triangles_, "", 0);
    if (shown_) {
        std::printf("%-28s %.1f ms\n", "cold start to first frame", first_.coldStartMs);
        if (firstGame_.coldStartMs >= 0.0) std::printf("%-28s %.1f ms\n", "cold start to game frame", firstGame_.coldStartMs);
        std::printf("%-28s %.3f ms\n", "first frame", first_.frameMs);
        if (firstGame_.coldStartMs >= 0.0) std::printf("%-28s %.3f ms\n", "first game frame", firstGame_.frameMs);
        std::printf("%-28s %.3f ms\n", "worst frame, first 5 s", worstEarlyFrameMs_);
        if (first_.bootSeconds >= 0.0) std::printf("%-28s %.6f s\n", "first frame at boot clock", first_.bootSeconds);
        if (firstGame_.bootSeconds >= 0.0)
            std::printf("%-28s %.6f s\n", "game frame at boot clock", firstGame_.bootSeconds);
    }
    std::fflush(stdout);
}

}  // namespace ec::app
