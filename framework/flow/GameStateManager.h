// The one global game state of a run. Writing a new value notifies every
// handler of OnGameStateChange in the order they were added (a do-nothing
// handler comes first, so the notification is never empty) and writes a
// "state" trace line; writing the current value again notifies nobody.
// Nothing here decides when the state changes: the scenes' set-up components do.
#pragma once
#include "engine/core/Multicast.h"
#include "framework/core/SharedTypes.h"

namespace ec::fw {

class GameStateManager {
public:
    using GameStateChangeDelegate = Multicast<GameState>;

    static GameState CurrentState();
    static void SetCurrentState(GameState value);

    // Add and remove handlers directly; they receive the new state.
    static GameStateChangeDelegate& OnGameStateChange();
};

}  // namespace ec::fw
