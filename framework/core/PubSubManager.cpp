/*
 * Out-of-line half of the bus: numbers the event types and passes routine waits and releases on to
 * the companion component that Initialize creates and keeps in the run's state.
 */
#include "framework/core/PubSubManager.h"

#include "engine/core/Log.h"
#include "framework/core/FenworkCore.h"
#include "framework/core/PubSubManagerBehaviour.h"

namespace ec::fw {

namespace detail {
std::size_t NextEventTypeIndex() {
    static std::size_t next = 0;
    return next++;
}
}  // namespace detail

RoutineHandle PubSubManager::RegisterRoutineListener(std::size_t type, std::string_view name) {
    PubSubManagerBehaviour* routines = RoutinesManager();
    if (!routines) {
        log::Error("PubSubManager: RegisterRoutineListener<{}> before Initialize", name);
        return RoutineHandle();
    }
    return routines->RegisterListener(type);
}

void PubSubManager::PublishRoutineEvent(std::size_t type) {
    // With no companion the release is dropped without a log line, and it is not kept for waiters
    // that register later.
    if (PubSubManagerBehaviour* routines = RoutinesManager()) routines->PublishEvent(type);
}

void PubSubManager::Initialize() {
    State().routinesManager = RefTo(&FenworkCore::InitializeManagerBehaviour<PubSubManagerBehaviour>());
}

}  // namespace ec::fw
