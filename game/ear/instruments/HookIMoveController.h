// The hook's steering: the shared steering, nothing of its own.
#pragma once
#include "game/ear/instruments/InstrumentMoveBase.h"

namespace ec::game {

class HookIMoveController : public InstrumentMoveBase {
    EC_COMPONENT(HookIMoveController)
};

}  // namespace ec::game
