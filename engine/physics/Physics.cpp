#include "engine/physics/Physics.h"

namespace ec {

// Until colliders exist a step has nothing to move or report.
void Physics::Simulate(float) {}

}  // namespace ec
