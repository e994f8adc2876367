// The tweezers' steering: the shared steering, nothing of its own (the
// tweezers freeze while pulling through SetZeroMoveSpeed).
#pragma once
#include "game/ear/instruments/InstrumentMoveBase.h"

namespace ec::game {

class TweezerMoveController : public InstrumentMoveBase {
    EC_COMPONENT(TweezerMoveController)
};

}  // namespace ec::game
