/*
 * Forwards a reset from the patient's root to its animations controller, and does nothing when
 * that reference is empty.
 */
#include "game/presentation/CharacterStateController.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace ec::game {

EC_REGISTER_COMPONENT(CharacterStateController);

void CharacterStateController::Read(Fields& f) { f("animationController", animationController); }

void CharacterStateController::ResetData() {
    if (CharacterAnimationsController* c = animationController.Get()) c->ResetData();
}

}  // namespace ec::game
