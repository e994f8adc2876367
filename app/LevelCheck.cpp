/*
 * Plays the Ear Scene's levels one at a time in headless runs and prints a table of how each went.
 * CheckLevels asks CheckLevel for a row per level, and the first row's run also tells it how many
 * levels there are. CheckLevel launches a GameRun in a scratch folder, checks the level's layout
 * before any frame, then steps the run to its end while a Watch gathers distances, hits and the
 * outcome from the bot's view and the event bus. Once a level has been played, a second run times
 * the screen bot. The runs must not overlap, since the world, clock and bus are reached through
 * static calls.
 */
#include "app/LevelCheck.h"

#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <fmt/format.h>
#include "app/GameRun.h"
#include "app/bot/BotView.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "framework/core/PubSubManager.h"
#include "framework/core/events/FrameworkEvents.h"
#include "framework/flow/GameStateManager.h"
#include "game/core/events/EarEvents.h"
#include "game/ear/levels/EarLevelsController.h"

namespace ec::app {
namespace {
using game::EarElementType;

// Passed to FromCanal for the tip, as the next one is for elements: changing either changes the
// reported closest distance.
constexpr float kTipFromAxis = 0.45f;
constexpr float kElementFromAxis = 0.5f;

// What one level's run saw, besides the bot's own play.
struct Watch {
    bot::BotView view;
    // Smallest distance seen in any frame; stays empty when no steerable instrument but the laser
    // met a pimple in place.
    std::optional<float> closest;
    int hurts = 0;
    // Empty until the level ends, which Result reports as "stuck".
    std::optional<bool> success;
    double earOpened = -1.0;
    double ended = 0.0;

    // Runs as an input source of the run. CheckLevel adds it before Launch adds the bot's, so it
    // sees each frame before the bot acts in it.
    void Look() {
        view.Look();
        if (view.Where() != bot::Location::Ear) return;
        if (earOpened < 0.0) earOpened = Time::GameTime();
        const bot::SeenInstrument& i = view.Instrument();
        // The laser is the pimples' own instrument; only the others hurt them.
        if (!i.steerable || i.type == game::InstrumentType::Laser) return;
        const glm::vec3 tip = game::FromCanal(i.tip, kTipFromAxis);
        for (const bot::SeenElement& e : view.Elements()) {
            if (e.kind != EarElementType::Pimple || !e.inPlace) continue;
            const float d = glm::distance(tip, game::FromCanal(e.at, kElementFromAxis));
            if (!closest || d < *closest) closest = d;
        }
    }
    void OnVfx(game::SpawnVfxEvent e) {
        if (e.VfxType == game::VfxType::PimpleHit) ++hurts;
    }
    // The first completion decides the result and the end time; later ones are ignored.
    void OnLevelComplete(fw::LevelCompleteEvent e) {
        if (success) return;
        success = e.Success;
        ended = Time::GameTime();
    }
    std::string Result() const { return !success ? "stuck" : *success ? "cleared" : "failed"; }
    // Game time from the Ear's opening to the level's end: opened at 0.5 and ended at 42.0 gives
    // 41.5. An Ear never seen (-1) counts from 0. A stuck run reads the clock at the call, so call
    // this before the run shuts down.
    double Seconds() const { return (success ? ended : Time::GameTime()) - std::max(0.0, earOpened); }
};

// A run's throwaway data folder, made by mkdtemp in the temp folder (a shared
// one: its name is not guessable) and removed with all it holds.
class ScratchFolder {
public:
    ScratchFolder() {
        const char* tmp = std::getenv("TMPDIR");
        parent_ = tmp && *tmp ? tmp : "/tmp";
        std::string name = (std::filesystem::path(parent_) / "ear-clinic-check-XXXXXX").string();
        // mkdtemp writes the final name over the X's, hence the writable buffer. path_ is set on
        // success only, so an empty path_ means there is no folder to use or remove.
        if (::mkdtemp(name.data())) path_ = name;
        else why_ = fmt::format("cannot make a scratch folder in '{}'{}: {}", parent_, tmp && *tmp ? " (TMPDIR)" : "",
                                std::strerror(errno));
    }
    // The error_code overload returns a failed removal instead of throwing, which in a destructor
    // would end the program.
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    bool Made() const { return !path_.empty(); }
    const std::filesystem::path& Path() const { return path_; }
    const std::string& Why() const { return why_; }

private:
    std::string parent_;
    std::filesystem::path path_;
    std::string why_;
};

// Null when no live object has the controller. The result points into the loaded scene, so use it
// before the run shuts down.
const game::EarLevelsController* FindLevels() {
    for (const auto& object : TheWorld().Objects())
        if (!object->IsDestroyed())
            if (const auto* c = object->GetComponent<game::EarLevelsController>()) return c;
    return nullptr;
}

// One headless run of `level` alone with that bot, from a throwaway data folder.
Options LevelRun(const Options& base, int level, const std::string& bot, const ScratchFolder& scratch) {
    // Other settings of base, such as its frame and time limits, are not passed on.
    Options o;
    o.headless = true;
    o.seed = base.seed;
    o.assetsDir = base.assetsDir;
    o.screenWidth = base.screenWidth;
    o.screenHeight = base.screenHeight;
    o.bot = bot;
    o.levels = 1;
    // A start level also makes GameRun open the save store for reading only and report no
    // analytics.
    o.startLevel = level;
    // Each bot gets its own subfolder, so the second run does not start on the first one's data.
    o.dataDir = (scratch.Path() / bot).string();
    return o;
}

// Needs a launched run, as Step returns false at once otherwise. The listeners hold the address of
// watch, so it must outlive the run.
void PlayToTheEnd(GameRun& run, Watch& watch) {
    using VfxAction = fw::ParameterizedAction<game::SpawnVfxEvent>;
    using CompleteAction = fw::ParameterizedAction<fw::LevelCompleteEvent>;
    fw::PubSubManager::RegisterListener<game::SpawnVfxEvent>(VfxAction::Bind<&Watch::OnVfx>(&watch));
    fw::PubSubManager::RegisterListener<fw::LevelCompleteEvent>(CompleteAction::Bind<&Watch::OnLevelComplete>(&watch));
    while (run.Step(Time::kFrameSeconds)) {
    }
}

std::string Counts(const LevelCheckRow& row) {
    std::string s;
    for (const auto& [kind, n] : row.counts) s += fmt::format("{}{} {}", s.empty() ? "" : ", ", NameOf(kind), n);
    return s.empty() ? "-" : s;
}

}  // namespace

// Levels count from 1. levelCount stays 0 unless the scene loaded and has its controller.
LevelCheckRow CheckLevel(const Options& base, int level, int& levelCount) {
    LevelCheckRow row;
    row.level = level;
    levelCount = 0;

    // Declared ahead of both runs, so the folder is removed after they are destroyed, also when
    // one throws.
    const ScratchFolder scratch;
    if (!scratch.Made()) {
        row.result = "not loaded";
        row.error = scratch.Why();
        return row;
    }
    try {
        Watch watch;
        bool played = false;
        {
            GameRun run(LevelRun(base, level, "win", scratch), std::nullopt);
            run.AddInputSource([&watch] { watch.Look(); });
            // Errors are told apart by differences of the log's running count, here and after the
            // launch.
            const int errorsBefore = log::Count(log::Level::Error);
            const bool launched = run.Launch();
            // What the launch logs (a broken file of any level, read by its preparation) is the
            // assets', not this level's: counted apart.
            row.launchErrors = log::Count(log::Level::Error) - errorsBefore;
            const int errorsAfterLaunch = log::Count(log::Level::Error);
            if (!launched) {
                row.result = "not loaded";
                row.error = "the Ear Scene could not be loaded (its error is above)";
            } else if (const auto* levels = FindLevels(); !levels) {
                row.sceneLoaded = true;
                row.result = "not loaded";
                row.error = "the Ear Scene has no EarLevelsController";
            } else {
                row.sceneLoaded = true;
                levelCount = static_cast<int>(levels->LevelsList().size());
                const game::EarLevel* shown =
                    level <= levelCount ? levels->LevelsList()[static_cast<std::size_t>(level - 1)].Get() : nullptr;
                // Tested apart from a null entry, so that a level past the end and one that could
                // not be built give different errors.
                if (level > levelCount) {
                    row.result = "not loaded";
                    row.error = levelCount == 0 ? "the Ear Scene holds no levels"
                                                : fmt::format("the Ear Scene holds {} levels", levelCount);
                } else if (!shown || !shown->GetGameObject().ActiveSelf()) {
                    // The game skips a level it cannot build; its error is above.
                    row.result = "not built";
                    row.error = "the level cannot be built (its error is above)";
                } else {
                    // Read before the first Step, so the counts and rules describe the level as
                    // loaded, not as the bot leaves it.
                    const auto layout = game::LevelRules::Layout(shown->GetGameObject());
                    for (const auto& e : layout) ++row.counts[e.kind];
                    row.breaks = game::LevelRules::Check(level, layout);
                    PlayToTheEnd(run, watch);
                    played = true;
                    row.result = watch.Result();
                    row.seconds = watch.Seconds();
                    row.closestToPimple = watch.closest;
                    row.hurts = watch.hurts;
                    // Only a cleared row needs this extra break; a stuck or failed one already
                    // shows its result.
                    if (log::Count(log::Level::Error) > errorsAfterLaunch && row.result == "cleared")
                        row.breaks.push_back({"", "the run logged an error (above)"});
                }
            }
            // Reached from every branch above; after a launch that failed it still closes what was
            // opened.
            run.Shutdown();
        }
        if (played) {
            // The screen bot's go, for its time beside the bot's; it passes or
            // fails nothing.
            Watch screen;
            GameRun run(LevelRun(base, level, "screen", scratch), std::nullopt);
            run.AddInputSource([&screen] { screen.Look(); });
            // If this launch fails, screenResult is left as it was and the row keeps the first
            // bot's result.
            if (run.Launch()) {
                PlayToTheEnd(run, screen);
                row.screenResult = screen.Result();
                row.screenSeconds = screen.Seconds();
            }
            run.Shutdown();
        }
    } catch (const std::exception& e) {
        // What the game does not handle itself still gives a row, and the scratch folder goes.
        row.result = "not loaded";
        row.error = log::Escaped(e.what());
    }
    return row;
}

std::string FormatLevelRow(const LevelCheckRow& row) {
    std::string closest = "-";
    // A distance of 0.314 with two hits prints "0.31 (2 hurts)"; with no hit, just "0.31".
    if (row.closestToPimple)
        closest = fmt::format("{:.2f}{}", *row.closestToPimple,
                              row.hurts ? fmt::format(" ({} hurt{})", row.hurts, row.hurts > 1 ? "s" : "") : "");
    // Seconds when the screen bot cleared the level, otherwise the word for how it ended, or "-"
    // without a result.
    const std::string screen = row.screenResult.empty()       ? "-"
                               : row.screenResult == "cleared" ? fmt::format("{:.1f}", row.screenSeconds)
                                                               : row.screenResult;
    std::string line = fmt::format("{:>5}  {:<36} {:<10} {:>7.1f}  {:>6}  {:<15} {}", row.level, Counts(row), row.result,
                                   row.seconds, screen, closest, row.Passed() ? "ok" : "FAIL");
    if (!row.error.empty()) line += "\n       - " + row.error;
    for (const auto& b : row.breaks)
        line += fmt::format("\n       - {}{}", b.element.empty() ? "" : b.element + ": ", b.message);
    return line;
}

// Returns 0 when all levels pass and the launch logged no error, 1 when a level fails or the
// launch logged errors, and 2 when nothing could be checked.
int CheckLevels(const Options& options) {
    // The probe lives only for this if, so its folder is gone before level 1 makes its own.
    if (const ScratchFolder probe; !probe.Made()) {
        std::fprintf(stderr, "ear-clinic: --check-levels: %s\n", probe.Why().c_str());
        return 2;
    }
    std::printf("%5s  %-36s %-10s %7s  %6s  %-15s %s\n", "level", "elements", "bot", "seconds", "screen", "closest pimple",
                "rules");
    std::vector<int> failed;
    // Starts at 1 so that level 1 runs; its run then supplies the real count.
    int count = 1;
    int launchErrors = 0;
    for (int level = 1; level <= count; ++level) {
        int found = 0;
        const LevelCheckRow row = CheckLevel(options, level, found);
        if (level == 1) {
            // Without the scene or its levels there is nothing to check, not a failing level 1.
            if (found == 0) {
                std::fflush(stdout);
                std::fprintf(stderr, "ear-clinic: --check-levels: no level was checked: %s\n",
                             row.sceneLoaded ? row.error.c_str() : "the Ear Scene could not be loaded (its error is above)");
                return 2;
            }
            count = found;
            // Taken from level 1 alone: each run launches from the same assets, so adding them up
            // would count a broken file once per level.
            launchErrors = row.launchErrors;
        }
        std::printf("%s\n", FormatLevelRow(row).c_str());
        // Flushed per row, so finished levels show during a long check and stay in order with the
        // errors on stderr.
        std::fflush(stdout);
        if (!row.Passed()) failed.push_back(level);
    }
    if (launchErrors > 0)
        std::fprintf(stderr, "ear-clinic: the launch logged %d error%s (above): a file of the assets is broken\n", launchErrors,
                     launchErrors > 1 ? "s" : "");
    if (failed.empty()) {
        std::printf("all %d levels pass\n", count);
        return launchErrors > 0 ? 1 : 0;
    }
    std::string names;
    for (int n : failed) names += fmt::format("{}{}", names.empty() ? "" : ", ", n);
    std::printf("%zu of %d levels fail: %s\n", failed.size(), count, names.c_str());
    std::fprintf(stderr, "ear-clinic: level%s %s fail%s the checks\n", failed.size() > 1 ? "s" : "", names.c_str(),
                 failed.size() > 1 ? "" : "s");
    return 1;
}

}  // namespace ec::app
