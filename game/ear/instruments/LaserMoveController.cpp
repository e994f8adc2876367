/*
 * Ties the beam to the steering: starting and stopping the movement opens and closes the firing
 * gate of the collection component that InitData finds on the same object.
 */
#include "game/ear/instruments/LaserMoveController.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/ear/instruments/LaserCollectController.h"

namespace ec::game {

EC_REGISTER_COMPONENT(LaserMoveController);

void LaserMoveController::InitData() {
    InstrumentMoveBase::InitData();
    laserCollectController = RefTo(GetGameObject().GetComponent<LaserCollectController>());
}

void LaserMoveController::StartUpdateMovement() {
    InstrumentMoveBase::StartUpdateMovement();
    if (LaserCollectController* c = laserCollectController.Get()) c->SetCanUpdateLaser(true);
}

void LaserMoveController::StopUpdateMovement() {
    SetCanUpdate(false);
    // Also closes the gate, so touches do nothing until the next start.
    if (LaserCollectController* c = laserCollectController.Get()) c->SetLaserState(false);
}

}  // namespace ec::game
