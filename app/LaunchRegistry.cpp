#include "app/LaunchRegistry.h"

#include "framework/core/PubSubManager.h"
#include "framework/services/analytics/AppMetricaManager.h"
#include "framework/services/analytics/FacebookManager.h"
#include "game/progression/EarLevelManager.h"
#include "game/progression/InstrumentsManager.h"

namespace ec::app {

std::vector<fw::InitializeOnLaunch> LaunchRegistry() {
    using fw::InitializeOnLaunch;
    return {
        InitializeOnLaunch{"EarLevelManager", {"PubSubManager"}, &game::EarLevelManager::Initialize},
        InitializeOnLaunch{"InstrumentsManager", {"PubSubManager"}, &game::InstrumentsManager::Initialize},
        InitializeOnLaunch{"PubSubManager", {}, &fw::PubSubManager::Initialize},
        InitializeOnLaunch{"AppMetricaManager", {"PubSubManager"}, &fw::AppMetricaManager::Initialize},
        InitializeOnLaunch{"FacebookManager", {"PubSubManager"}, &fw::FacebookManager::Initialize},
    };
}

}  // namespace ec::app
