// Forwards level starts and results from the event bus to AppMetrica; every
// report is pushed to the service at once.
#pragma once
#include "framework/core/events/FrameworkEvents.h"

namespace ec::fw {

class AppMetricaManager {
public:
    static void Initialize();
    static void HandleLevelStart(LevelStartEvent data);
    static void HandleLevelComplete(LevelCompleteEvent data);
};

}  // namespace ec::fw
