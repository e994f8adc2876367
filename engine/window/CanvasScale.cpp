/*
 * Picks the canvas pixel ratio and lowers its limit after a batch of mostly long frames.
 */
#include "engine/window/CanvasScale.h"

#include <algorithm>
#include <cmath>

namespace ec {

double CanvasScale::Ratio(glm::dvec2 cssSize, double devicePixelRatio) const {
    const double dpr = devicePixelRatio > 0.0 ? devicePixelRatio : 1.0;
    const double area = std::max(1.0, cssSize.x) * std::max(1.0, cssSize.y);
    const double byPixels = std::sqrt(kMaxPixels / area);
    return std::min({dpr, limit_, byPixels});
}

bool CanvasScale::FrameTook(double seconds, glm::dvec2 cssSize, double devicePixelRatio) {
    // The negated comparison rejects NaN as well as negative times.
    if (!(seconds >= 0.0) || seconds > kGapSeconds) return false;
    ++frames_;
    seconds_ += seconds;
    if (seconds > kLongFrameSeconds) ++longFrames_;
    if (frames_ < kJudgedFrames && seconds_ < kJudgedSeconds) return false;
    // Strictly more than half: 30 long frames of 60 are not slow, 31 are.
    const bool slow = longFrames_ * 2 > frames_;
    frames_ = longFrames_ = 0;
    seconds_ = 0.0;
    const double now = Ratio(cssSize, devicePixelRatio);
    const double floor = std::min(devicePixelRatio > 0.0 ? devicePixelRatio : 1.0, kMinRatio);
    if (!slow || now <= floor) return false;
    // Steps from the ratio in effect, not the old limit: 1.5 gives 1.2, then 1.0, since 0.96 is
    // under the floor.
    limit_ = std::max(floor, now * kStep);
    return true;
}

}  // namespace ec
