/*
 * Only registers the component; it adds no behaviour to the steering.
 */
#include "game/ear/instruments/HookIMoveController.h"

#include "engine/scene/ComponentRegistry.h"

namespace ec::game {

EC_REGISTER_COMPONENT(HookIMoveController);

}  // namespace ec::game
