#include "app/LaunchRegistry.h"

#include "framework/core/PubSubManager.h"

namespace ec::app {

std::vector<fw::InitializeOnLaunch> LaunchRegistry() {
    using fw::InitializeOnLaunch;
    return {
        InitializeOnLaunch{"PubSubManager", {}, &fw::PubSubManager::Initialize},
    };
}

}  // namespace ec::app
