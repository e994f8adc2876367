// The screen bot's delayed sight: it keeps the frames it was shown and hands
// back what the screen showed kDelay ago, as a person acts on what they saw a
// reaction time before. Before the first frame that old, an empty frame
// (nowhere). Room for kFrames frames, made once; a recall copies nothing.
#pragma once
#include <cstddef>
#include <vector>
#include "app/bot/ScreenFrame.h"

namespace ec::app::bot {

class ScreenMemory {
public:
    static constexpr double kDelay = 0.25;
    // A quarter of a second even at 150 frames a second.
    static constexpr std::size_t kFrames = 40;

    ScreenMemory() : frames(kFrames) {}

    // The frame to fill with what is on screen now; it overwrites the oldest.
    ScreenFrame& Next();
    // The newest frame at least kDelay older than `now` (game time); the
    // oldest kept when none is that old yet but the memory is full.
    const ScreenFrame& Recall(double now) const;
    void Clear() { count = 0; }

private:
    std::vector<ScreenFrame> frames;
    std::size_t newest = 0;
    std::size_t count = 0;
    ScreenFrame none;
};

}  // namespace ec::app::bot
