// The laser's steering: the shared steering, plus the beam switch. Starting
// the movement lets the laser fire; stopping it also switches the beam off
// and stops both beam effects (LaserCollectController::SetLaserState(false)),
// whether the turn ended or the level failed.
//
//   {"type": "LaserMoveController", "modelTransform": "Laser/Model",
//    "zMaxPosition": 2.6, "rotationSpeed": 2.16, "moveSpeed": 0.0504}
#pragma once
#include "engine/scene/Ref.h"
#include "game/ear/instruments/InstrumentMoveBase.h"

namespace ec::game {

class LaserCollectController;

class LaserMoveController : public InstrumentMoveBase {
    EC_COMPONENT(LaserMoveController)
public:
    void StartUpdateMovement() override;
    void StopUpdateMovement() override;

    LaserCollectController* Collect() const { return laserCollectController.Get(); }

protected:
    void InitData() override;

private:
    Ref<LaserCollectController> laserCollectController;  // same object
};

}  // namespace ec::game
