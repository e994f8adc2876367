#include "engine/main/Application.h"

#include <csignal>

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

volatile std::sig_atomic_t g_quitSignal = 0;
extern "C" void OnTerminationSignal(int signal) { g_quitSignal = signal; }
}  // namespace

void Application::Quit() { S().quit = true; }
bool Application::IsQuitRequested() { return S().quit || g_quitSignal != 0; }
int Application::QuitSignal() { return g_quitSignal; }

void Application::QuitOnTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = &OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // the second one is not asked twice
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}
bool Application::IsPaused() { return S().paused; }
bool Application::IsFocused() { return S().focused; }

// Once quitting, the app is leaving: no more pause or focus notices (they
// would save values again after a reset of the store).
void Application::NotifyPause(bool paused) {
    if (IsQuitRequested() || S().paused == paused) return;
    S().paused = paused;
    TheWorld().ForEachActiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Application::NotifyFocus(bool focused) {
    if (IsQuitRequested() || S().focused == focused) return;
    S().focused = focused;
    TheWorld().ForEachActiveComponent([focused](Component& c) { c.OnApplicationFocus(focused); });
}

}  // namespace ec
