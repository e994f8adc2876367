// The brush's steering: the shared steering, and a head that spins while the
// brush is in (the model turns another 95° about z every second, flashing).
// The spin is only restarted by the next start; stopping leaves it running.
// The "I" in the name (IInstrumentMove's) is only spelling: this is the same
// kind of component as TweezerMoveController and LaserMoveController, and the
// scene files name it so.
#pragma once
#include "engine/tween/Tween.h"
#include "game/ear/instruments/InstrumentMoveBase.h"

namespace ec::game {

class BrushIMoveController : public InstrumentMoveBase {
    EC_COMPONENT(BrushIMoveController)
public:
    static constexpr float kSpinDegrees = 95.0f;
    static constexpr float kSpinDuration = 1.0f;

    void StartUpdateMovement() override;

private:
    Tween rotationTween;
};

}  // namespace ec::game
