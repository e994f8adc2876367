#include "framework/core/PubSubManager.h"

#include "engine/core/Log.h"
#include "framework/core/FenworkCore.h"

namespace ec::fw {

namespace detail {
std::size_t NextEventTypeIndex() {
    static std::size_t next = 0;
    return next++;
}
}  // namespace detail

void PubSubManager::ReportNoRoutinesManager(std::string_view event) {
    log::Error("PubSubManager: RegisterRoutineListener<{}> before Initialize", event);
}

void PubSubManager::Initialize() {
    State().routinesManager = RefTo(&FenworkCore::InitializeManagerBehaviour<PubSubManagerBehaviour>());
}

}  // namespace ec::fw
