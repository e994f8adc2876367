/*
 * Turns the command line into an Options value in two passes. CLI11 first matches names, flags and
 * exclusions, but keeps numbers and the screen size as raw text; the code then reads that text
 * under its own stricter rules and stores the results. Checks on options that depend on each other
 * come last, because they look at the stored values. Each refusal prints one line to stderr and
 * gives exit code 2.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <regex>
#include <CLI/CLI.hpp>
#include <fmt/format.h>

namespace ec::app {
namespace {

// Every number on the command line follows one rule: decimal, plain or with
// an exponent (1000, 1e3, 2.5), finite, within the option's range, and whole
// where a count is asked. Hex, NaN, infinity, signs on counts that cannot be
// negative and values that do not fit are refused rather than rounded or
// wrapped.
struct NumberRule {
    // Both ends of the range are allowed.
    double min;
    double max;
    bool whole;
};
// The upper end is the largest 32-bit unsigned value, which a double holds exactly, so the casts
// to uint32_t in the setters lose nothing. The other whole ranges likewise fit the integer types
// they are cast to.
constexpr NumberRule kSeed{0, 4294967295.0, true};
constexpr NumberRule kFrames{0, 1e9, true};
constexpr NumberRule kSeconds{0, 1e7, false};
constexpr NumberRule kLevels{1, 1e6, true};
constexpr NumberRule kStartLevel{1, 25, true};

struct NumberOption {
    const char* name;
    NumberRule rule;
    // Runs only with a value that ReadNumber has accepted, so it can cast without checking.
    std::function<void(double)> set;
    std::string text;
};

// The value, or an error text naming the option.
std::optional<double> ReadNumber(const NumberOption& o, std::string& error) {
    double v = 0;
    const char* begin = o.text.data();
    const char* end = begin + o.text.size();
    // from_chars ignores the locale and takes no leading space or plus sign. It stops at the first
    // character it cannot use: for "0x10" it reads the 0 and leaves ptr at the x, which the test
    // against end then refuses.
    const auto [ptr, ec] = std::from_chars(begin, end, v);
    // A rule that is not whole is worded as seconds, so one for another unit would need its own
    // text here.
    const auto range = [&] {
        return o.rule.whole ? fmt::format("a whole number from {:.0f} to {:.0f}", o.rule.min, o.rule.max)
                            : fmt::format("a number of seconds from {:.0f} to {:.0f}", o.rule.min, o.rule.max);
    };
    // NaN has to be caught here, since its comparisons with min and max are all false and it would
    // pass the range test below. Infinity is let through on purpose, to be reported as out of
    // range rather than as not a number. With a whole rule, 1e3 passes as 1000 and 2.5 is refused.
    if (o.text.empty() || ec == std::errc::invalid_argument || ptr != end || std::isnan(v) ||
        (o.rule.whole && std::isfinite(v) && v != std::floor(v))) {
        error = fmt::format("{} should be {}, not '{}'", o.name, range(), o.text);
        return std::nullopt;
    }
    // The error code must be tested as well as the value: for 1e999 from_chars leaves v at 0,
    // which is within the range of --seed.
    if (ec == std::errc::result_out_of_range || !std::isfinite(v) || v < o.rule.min || v > o.rule.max) {
        error = fmt::format("{} {} is out of range: it should be {}", o.name, o.text, range());
        return std::nullopt;
    }
    return v;
}

}  // namespace

std::optional<Options> ParseCommandLine(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App cli{"Ear Clinic: a casual game about cleaning ears.", "ear-clinic"};
    // Defaults are copied into an option when it is added, so this has to come before the options
    // below.
    cli.option_defaults()->always_capture_default();
    cli.footer("Numbers are decimal, plain or with an exponent (1000, 1e3, 2.5), finite and within the option's range;\n"
               "counts are whole. Anything else is refused with exit code 2.");
    cli.add_flag("--headless", o.headless, "Run without a window or GL context; each frame is exactly 1/60 s of game time");
    cli.add_option("--data-dir", o.dataDir, "Folder of the saved progress and log (default: $EAR_CLINIC_DATA_DIR, else $XDG_DATA_HOME/ear-clinic)");
    // The setters write into o by reference, so they must run before o is returned. The text
    // member is left out here and starts empty.
    NumberOption seed{"--seed", kSeed, [&o](double v) { o.seed = static_cast<std::uint32_t>(v); }};
    NumberOption frames{"--frames", kFrames, [&o](double v) { o.frames = static_cast<long long>(v); }};
    NumberOption seconds{"--seconds", kSeconds, [&o](double v) { o.seconds = v; }};
    NumberOption levels{"--levels", kLevels, [&o](double v) { o.levels = static_cast<int>(v); }};
    NumberOption startLevel{"--start-level", kStartLevel, [&o](double v) { o.startLevel = static_cast<int>(v); }};
    NumberOption at{"--at", kSeconds, [&o](double v) { o.screenshotAt = v; }};
    NumberOption monkeySeed{"--monkey", kSeed, [&o](double v) { o.monkey = static_cast<std::uint32_t>(v); }};
    // CLI11 keeps a reference to n.text and fills it during parse, so each NumberOption has to
    // outlive that call. Binding a string also leaves the number's syntax to ReadNumber.
    const auto number = [&cli](NumberOption& n, const char* type, const std::string& help) {
        return cli.add_option(n.name, n.text, help)->type_name(type);
    };
    number(seed, "N", "Seed of the random source, 0 to 4294967295 (headless default: a fixed seed)");
    cli.add_option("--trace", o.tracePath, "Write the run's trace to FILE, one JSON object per line");
    number(frames, "N", "Stop after N frames (0 to 1e9)");
    number(seconds, "S", "Stop after S seconds of game time (0 to 1e7)");
    cli.add_option("--script", o.scriptPath, "Play the input actions of a JSON script file")->check(CLI::ExistingFile);
    std::string screen;
    cli.add_option("--screen", screen, "Screen size in pixels, WxH, 16 to 16384 each (default: a 540x960 window; headless 1080x1920)")->type_name("WxH");
    cli.add_option("--bot", o.bot,
                   "Let the bot play: win (clean every level), fail (burst a pimple) or screen (clean every level "
                   "as a person does: from what is drawn, a reaction time late, with an unsteady hand)")
        ->check(CLI::IsMember({"win", "fail", "screen"}));
    number(levels, "N", "With --bot: end the run after N level ends (1 to 1e6)");
    auto* monkey = number(monkeySeed, "SEED",
                          "Random touches, drags and multi-touch from SEED (0 to 4294967295) for as long as the run lasts; "
                          "each visit to the Ear or the Room is time-boxed, then the bot plays on until the game moves on");
    // An exclusion works in both directions, whichever option comes first on the command line. The
    // lookup gives null for a name not added yet, so --bot must be registered above or the
    // exclusion would silently be missing.
    if (auto* bot = cli.get_option_no_throw("--bot")) monkey->excludes(bot);
    number(startLevel, "N", "Open the Ear at level N (1 to 25) for testing and level authoring; saves and reports nothing");
    cli.add_option("--screenshot", o.screenshotPath, "Render the frame at --at seconds to a PNG FILE and exit");
    number(at, "S", "Game time in seconds of the --screenshot (0 to 1e7)");
    cli.add_option("--debug-option", o.debugOptions, "Press or show a debug console option once the first scene has loaded (repeatable)");
    cli.add_option("--audio-out", o.audioOutPath,
                   "With --headless: mix the run's sound as a device would and write it to a WAV FILE "
                   "(48 kHz stereo, about 11 MB per minute of game time)");
    cli.add_flag("--profile", o.profile, "Print what frames cost (update, draw submission, swap, the whole frame; p50, p99, max) and the cold start at the end of the run");
    auto* check = cli.add_flag("--check-levels", o.checkLevels,
                               "Check every level of the Ear Scene against the authoring rules and let the bot play "
                               "each one headless; one row per level; exit code 1 when one fails");
    // The same lookup applies here: a misspelt name, or an option added further down, is skipped
    // without an error. --seed, --screen, --analytics and --assets are not listed and can be
    // combined with the check.
    for (const char* other : {"--bot", "--monkey", "--levels", "--start-level", "--script", "--screenshot", "--at", "--frames",
                              "--seconds", "--trace", "--debug-option", "--profile", "--data-dir", "--headless",
                              "--audio-out"})
        if (auto* opt = cli.get_option_no_throw(other)) check->excludes(opt);
    cli.add_option("--analytics", o.analyticsEndpoint,
                   "Send the analytics reports to this ClickHouse HTTP endpoint as well (default: $EAR_CLINIC_ANALYTICS_ENDPOINT, "
                   "else the \"Analytics/Upload Settings\" asset; see docs/analytics.md)")
        ->type_name("URL");
    cli.add_option("--assets", o.assetsDir, "Folder of the game's assets (default: the installed assets)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so it must be caught first or --help would end as
        // an error. cli.exit prints the help text and returns 0.
        exitCode = cli.exit(e);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "ear-clinic: %s (see --help)\n", e.what());
        exitCode = 2;
        return std::nullopt;
    }
    for (NumberOption* n : {&seed, &frames, &seconds, &levels, &startLevel, &at, &monkeySeed}) {
        // An option that was not given keeps its empty optional, so later code can tell "absent"
        // from a given 0.
        if (cli.count(n->name) == 0) continue;
        std::string error;
        const auto v = ReadNumber(*n, error);
        if (!v) {
            std::fprintf(stderr, "ear-clinic: %s (see --help)\n", error.c_str());
            exitCode = 2;
            return std::nullopt;
        }
        n->set(*v);
    }
    if (!screen.empty()) {
        // At most five digits a side means stoi cannot overflow; the limits of 16 and 16384 are
        // tested separately.
        static const std::regex re("^([0-9]{1,5})x([0-9]{1,5})$");
        std::smatch m;
        const auto side = [](const std::string& n) { return std::stoi(n) >= 16 && std::stoi(n) <= 16384; };
        // The order matters: m holds the two sides only once the match has succeeded.
        if (!std::regex_match(screen, m, re) || !side(m[1]) || !side(m[2])) {
            std::fprintf(stderr, "ear-clinic: --screen should be WIDTHxHEIGHT in pixels, 16 to 16384 each, e.g. 1080x1920, not '%s'\n",
                         screen.c_str());
            exitCode = 2;
            return std::nullopt;
        }
        o.screenWidth = std::stoi(m[1]);
        o.screenHeight = std::stoi(m[2]);
        // Set even when the size equals the default 1080x1920, so an explicit choice can be told
        // from none.
        o.screenGiven = true;
    }
    if (!o.audioOutPath.empty() && !o.headless) {
        std::fprintf(stderr, "ear-clinic: --audio-out needs --headless (a window plays its sound out loud)\n");
        exitCode = 2;
        return std::nullopt;
    }
    // This tests presence, not value, so --at 0 without a file is refused too. It relies on the
    // number loop above having filled screenshotAt.
    if (o.screenshotAt && o.screenshotPath.empty()) {
        std::fprintf(stderr, "ear-clinic: --at needs --screenshot FILE\n");
        exitCode = 2;
        return std::nullopt;
    }
    // As --monkey excludes --bot, this also rules out --levels in a monkey run.
    if (o.levels && o.bot.empty()) {
        std::fprintf(stderr, "ear-clinic: --levels needs --bot\n");
        exitCode = 2;
        return std::nullopt;
    }
    exitCode = 0;
    return o;
}

}  // namespace ec::app
