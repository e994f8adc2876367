/*
 * Registers the tweezers' steering component, whose behaviour is all inherited.
 */
#include "game/ear/instruments/TweezerMoveController.h"

#include "engine/scene/ComponentRegistry.h"

namespace ec::game {

EC_REGISTER_COMPONENT(TweezerMoveController);

}  // namespace ec::game
