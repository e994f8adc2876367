/*
 * The frames form a ring: Next steps onto the oldest slot, and Recall walks back from the newest
 * until one is old enough.
 */
#include "app/bot/ScreenMemory.h"

namespace ec::app::bot {
namespace {
constexpr double kSlack = 1e-6;  // frame times summed in floating point
}

ScreenFrame& ScreenMemory::Next() {
    newest = (newest + 1) % frames.size();
    if (count < frames.size()) ++count;
    return frames[newest];
}

const ScreenFrame& ScreenMemory::Recall(double now) const {
    for (std::size_t back = 0; back < count; ++back) {
        // Adding the size first keeps the unsigned index from going below zero: newest 2, back 5
        // of 40 gives 37.
        const ScreenFrame& f = frames[(newest + frames.size() - back) % frames.size()];
        if (f.time <= now - kDelay + kSlack) return f;
    }
    return count == frames.size() ? frames[(newest + 1) % frames.size()] : none;
}

}  // namespace ec::app::bot
