#include "app/Options.h"

#include <cstdio>
#include <regex>
#include <CLI/CLI.hpp>

namespace ec::app {

std::optional<Options> ParseCommandLine(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App cli{"Ear Clinic: a casual game about cleaning ears.", "ear-clinic"};
    cli.option_defaults()->always_capture_default();
    cli.add_flag("--headless", o.headless, "Run without a window or GL context; each frame is exactly 1/60 s of game time");
    cli.add_option("--data-dir", o.dataDir, "Folder of the saved progress and log (default: $EAR_CLINIC_DATA_DIR, else $XDG_DATA_HOME/ear-clinic)");
    cli.add_option("--seed", o.seed, "Seed of the random source (headless default: a fixed seed)");
    cli.add_option("--trace", o.tracePath, "Write the run's trace to FILE, one JSON object per line");
    cli.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", o.seconds, "Stop after S seconds of game time")->check(CLI::NonNegativeNumber);
    cli.add_option("--script", o.scriptPath, "Play the input actions of a JSON script file")->check(CLI::ExistingFile);
    std::string screen;
    cli.add_option("--screen", screen, "Screen size in pixels, WxH (default 1080x1920)");
    cli.add_option("--bot", o.bot, "Let the bot play: win (clean every level) or fail (burst a pimple)")
        ->check(CLI::IsMember({"win", "fail"}));
    cli.add_option("--levels", o.levels, "With --bot: end the run after N level ends")->check(CLI::PositiveNumber);
    cli.add_option("--start-level", o.startLevel, "Open the Ear at level N (1 to 25) for testing and level authoring")
        ->check(CLI::Range(1, 25));
    cli.add_option("--screenshot", o.screenshotPath, "Render the frame at --at seconds to a PNG FILE and exit");
    cli.add_option("--at", o.screenshotAt, "Game time in seconds of the --screenshot")->check(CLI::NonNegativeNumber);
    cli.add_option("--debug-option", o.debugOptions, "Press or show a debug console option once the first scene has loaded (repeatable)");
    cli.add_flag("--profile", o.profile, "Print what frames cost (update, draw submission, cold start) at the end of the run");
    auto* check = cli.add_flag("--check-levels", o.checkLevels,
                               "Check every level of the Ear Scene against the authoring rules and let the bot play "
                               "each one headless; one row per level; exit code 1 when one fails");
    for (const char* other : {"--bot", "--levels", "--start-level", "--script", "--screenshot", "--at", "--frames",
                              "--seconds", "--trace", "--debug-option", "--profile", "--data-dir", "--headless"})
        if (auto* opt = cli.get_option_no_throw(other)) check->excludes(opt);
    cli.add_option("--assets", o.assetsDir, "Folder of the game's assets (default: the installed assets)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        exitCode = cli.exit(e);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "ear-clinic: %s (see --help)\n", e.what());
        exitCode = 2;
        return std::nullopt;
    }
    if (!screen.empty()) {
        static const std::regex re("^([0-9]{1,5})x([0-9]{1,5})$");
        std::smatch m;
        if (!std::regex_match(screen, m, re) || std::stoi(m[1]) < 16 || std::stoi(m[2]) < 16) {
            std::fprintf(stderr, "ear-clinic: --screen should be WIDTHxHEIGHT in pixels, e.g. 1080x1920, not '%s'\n", screen.c_str());
            exitCode = 2;
            return std::nullopt;
        }
        o.screenWidth = std::stoi(m[1]);
        o.screenHeight = std::stoi(m[2]);
        o.screenGiven = true;
    }
    if (o.screenshotAt && o.screenshotPath.empty()) {
        std::fprintf(stderr, "ear-clinic: --at needs --screenshot FILE\n");
        exitCode = 2;
        return std::nullopt;
    }
    if (o.levels && o.bot.empty()) {
        std::fprintf(stderr, "ear-clinic: --levels needs --bot\n");
        exitCode = 2;
        return std::nullopt;
    }
    exitCode = 0;
    return o;
}

}  // namespace ec::app
