/*
 * Keeps the current game state in per-run storage and calls the handlers from inside the setter,
 * before it returns.
 */
#include "framework/flow/GameStateManager.h"

#include <nlohmann/json.hpp>
#include "engine/core/RunState.h"
#include "engine/core/Trace.h"

namespace ec::fw {
namespace {
void Nothing(GameState) {}

struct GameStateState {
    GameState currentState = GameState::None;
    GameStateManager::GameStateChangeDelegate onGameStateChange;
    GameStateState() { onGameStateChange.Add(Callable<void(GameState)>::From<&Nothing>()); }
};
GameStateState& S() { return RunState::Get<GameStateState>(); }
}  // namespace

GameState GameStateManager::CurrentState() { return S().currentState; }

void GameStateManager::SetCurrentState(GameState value) {
    auto& s = S();
    if (value == s.currentState) return;
    // Stored before the handlers run, so CurrentState already gives them the new value, and a
    // handler that sets this same value again returns early instead of recursing.
    s.currentState = value;
    trace::Write("state", {{"name", NameOf(value)}});
    s.onGameStateChange(value);
}

GameStateManager::GameStateChangeDelegate& GameStateManager::OnGameStateChange() { return S().onGameStateChange; }

}  // namespace ec::fw
