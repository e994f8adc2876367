#include "app/Program.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include "app/GameRun.h"
#include "app/LevelCheck.h"
#include "app/Options.h"
#include "app/Script.h"
#include "engine/main/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/window/Window.h"

namespace ec::app {

int Main(int argc, char** argv) {
    int code = 0;
    auto options = ParseCommandLine(argc, argv, code);
    if (!options) return code;

    std::optional<Script> script;
    if (!options->scriptPath.empty()) {
        std::string error;
        script = LoadScript(options->scriptPath, error);
        if (!script) {
            std::fprintf(stderr, "ear-clinic: %s\n", error.c_str());
            return 2;
        }
    }
    if (options->checkLevels) return CheckLevels(*options);
    if (!options->tracePath.empty() && !trace::Open(options->tracePath)) return 2;

    // Without a display the game still shows itself working: a bot demo.
    const bool display = Window::HasDisplay() || std::getenv("SDL_VIDEODRIVER");
    if (!options->headless && !display && options->screenshotPath.empty()) {
        std::fprintf(stderr, "ear-clinic: no display available; playing a headless bot demo instead\n");
        options->headless = true;
        if (options->bot.empty()) options->bot = "win";
        if (!options->levels) options->levels = 3;
        options->announceLevels = true;
    }

    // A headless bot run says how each level went.
    if (options->headless && !options->bot.empty()) options->announceLevels = true;

    try {
#ifdef __EMSCRIPTEN__
        return GameRun::RunInPage(std::make_unique<GameRun>(*options, std::move(script)));
#else
        // A terminal's Ctrl-C, a service manager's stop, a closed terminal: the
        // run ends its loop and closes the store, so queued saves reach the file.
        Application::QuitOnTerminationSignals();
        GameRun run(*options, std::move(script));
        const int exit = run.Run();
        if (const int signal = Application::QuitSignal()) {
            log::Info("stopped by signal {}; the saves are closed", signal);
            return 128 + signal;
        }
        return exit == 0 && trace::Failed() ? 1 : exit;
#endif
    } catch (const std::exception& e) {
        log::Error("the game stopped: {}", e.what());
        return 1;
    }
}

}  // namespace ec::app
