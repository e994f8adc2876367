// How many canvas pixels a page draws per CSS pixel. The device pixel ratio,
// capped at 2 and at about 2 megapixels: a phone at ratio 3 would draw 3 MP,
// and the frame rate falls with the pixel count. Frames are judged 60 at a
// time, or every 2 seconds when they are slower; while most of them run long,
// the ratio steps down (to 1 at the least, or the device's ratio when that is
// lower) and stays there for the page's life. Gaps over a second (a hidden
// page, a load) are not counted.
#pragma once
#include <glm/glm.hpp>

namespace ec {

class CanvasScale {
public:
    static constexpr double kMaxRatio = 2.0;
    static constexpr double kMaxPixels = 2.1e6;  // 1080x1920 fits
    static constexpr double kMinRatio = 1.0;
    static constexpr double kLongFrameSeconds = 1.0 / 40.0;
    static constexpr int kJudgedFrames = 60;
    static constexpr double kJudgedSeconds = 2.0;
    static constexpr double kGapSeconds = 1.0;
    static constexpr double kStep = 0.8;

    // Canvas pixels per CSS pixel for a canvas of `cssSize` CSS pixels.
    double Ratio(glm::dvec2 cssSize, double devicePixelRatio) const;
    // Counts one frame; true when the ratio was lowered by it.
    bool FrameTook(double seconds, glm::dvec2 cssSize, double devicePixelRatio);

private:
    double limit_ = kMaxRatio;
    int frames_ = 0;
    int longFrames_ = 0;
    double seconds_ = 0.0;
};

}  // namespace ec
