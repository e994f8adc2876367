/*
 * Turns the clip event "OnChairAnimationDone" into a published FocusOnEarEvent, the same call
 * being open to code through the public method.
 */
#include "game/presentation/CharacterAnimationController.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/core/PubSubManager.h"
#include "game/core/events/RoomEvents.h"

namespace ec::game {

EC_REGISTER_COMPONENT(CharacterAnimationController);

void CharacterAnimationController::OnChairAnimationDone() { fw::PubSubManager::Publish(FocusOnEarEvent{}); }

bool CharacterAnimationController::OnAnimationEvent(std::string_view function) {
    // False tells the caller that the event was not handled here.
    if (function != "OnChairAnimationDone") return false;
    OnChairAnimationDone();
    return true;
}

}  // namespace ec::game
