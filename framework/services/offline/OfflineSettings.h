// The offline-time settings asset ("Offline System/Settings"): the time away
// (seconds) from which the offline threshold counts as passed, and the time
// away at which the offline rate reaches 1 (below 1: no threshold notice).
// Idle in this game: no reward for time away (docs/architecture.md, "Idle in this game").
#pragma once
#include "engine/scene/Fields.h"

namespace ec::fw {

class OfflineSettings {
public:
    void Read(Fields& f) {
        f("minDeltaSeconds", minDeltaSeconds);
        f("maxDeltaSeconds", maxDeltaSeconds);
    }
    int MinDeltaSeconds() const { return minDeltaSeconds; }
    int MaxDeltaSeconds() const { return maxDeltaSeconds; }

    int minDeltaSeconds = 0;
    int maxDeltaSeconds = 0;
};

}  // namespace ec::fw
