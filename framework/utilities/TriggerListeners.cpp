/*
 * Registers the three concrete trigger listeners as components; their shared base is not
 * registered.
 */
#include "framework/utilities/TriggerListeners.h"

#include "engine/scene/ComponentRegistry.h"

namespace ec::fw {

EC_REGISTER_COMPONENT(TriggerEnterListener);
EC_REGISTER_COMPONENT(TriggerStayListener);
EC_REGISTER_COMPONENT(TriggerExitListener);

}  // namespace ec::fw
