// What the Ear benches ask of a level being played: how many elements are
// left, and which instrument the finger is steering this frame. A frame is
// steady when the same instrument steers it and the last one and no element
// was taken in between.
#pragma once

namespace ec::game {
class InstrumentStateController;
}

namespace ec::bench {

// Elements of every kind still in the level.
int ElementsLeft();
// The current instrument while it answers the finger (its turn, moving in
// the canal); null while it comes in, goes out or waits.
const game::InstrumentStateController* SteeringInstrument();

}  // namespace ec::bench
