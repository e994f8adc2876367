#include "engine/core/Application.h"

#include "engine/core/RunState.h"
#include "engine/scene/World.h"

namespace ec {
namespace {
struct AppState {
    bool quit = false;
    bool paused = false;
    bool focused = true;
};
AppState& S() { return RunState::Get<AppState>(); }
}  // namespace

void Application::Quit() { S().quit = true; }
bool Application::IsQuitRequested() { return S().quit; }
bool Application::IsPaused() { return S().paused; }
bool Application::IsFocused() { return S().focused; }

// Once quitting, the app is leaving: no more pause or focus notices (they
// would save values again after a reset of the store).
void Application::NotifyPause(bool paused) {
    if (S().quit || S().paused == paused) return;
    S().paused = paused;
    TheWorld().ForEachActiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Application::NotifyFocus(bool focused) {
    if (S().quit || S().focused == focused) return;
    S().focused = focused;
    TheWorld().ForEachActiveComponent([focused](Component& c) { c.OnApplicationFocus(focused); });
}

}  // namespace ec
