// The hook's steering: the shared steering, nothing of its own. The "I" in
// the name (IInstrumentMove's) is only spelling: this is the same kind of
// component as TweezerMoveController, and the scene files name it so.
#pragma once
#include "game/ear/instruments/InstrumentMoveBase.h"

namespace ec::game {

class HookIMoveController : public InstrumentMoveBase {
    EC_COMPONENT(HookIMoveController)
};

}  // namespace ec::game
