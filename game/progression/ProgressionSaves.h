// Whether this run's progression (level indices and instrument unlocks) is
// written to the save store. A run opened at a chosen level (--start-level) is
// for testing and authoring: it plays the progression in memory only, so a
// player's real progress and unlocks stay as they were. Per run.
#pragma once
#include <string_view>
#include "engine/core/RunState.h"
#include "framework/core/SaveManager.h"

namespace ec::game {

class ProgressionSaves {
public:
    static void Keep(bool keep) { S().keep = keep; }
    static bool Kept() { return S().keep; }

    template <fw::SaveValueType T> static void Save(std::string_view key, T value) {
        if (S().keep) fw::SaveManager::Save<T>(key, value);
    }

private:
    struct State {
        bool keep = true;
    };
    static State& S() { return RunState::Get<State>(); }
};

}  // namespace ec::game
