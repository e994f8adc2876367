// --check-levels: every level of the Ear Scene, checked against the authoring
// rules (LevelRules) and then played through by the bot headless, one run per
// level in a throwaway data folder, so a player's progress is never touched.
// A level or scene file that cannot be read or built is a failing row with
// the loader's error above it; without a scratch folder (TMPDIR missing or a
// file) or without any level to check, one error and exit code 2. Errors the
// launch logs fail the check once, not every level.
// One row per level: its kinds and counts, the bot's result, the game seconds
// from the Ear's opening to the level's end, the screen bot's seconds (or why
// it did not clear it: "failed", "stuck"), the closest an earlier
// instrument's tip came to a pimple (centre to centre; they touch at 0.2) and
// the hurts it gave, and below the row every rule broken, by element name.
//
// Not here: the rules themselves (game/ear/levels/LevelRules), the bot.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>
#include "app/Options.h"
#include "game/ear/levels/LevelRules.h"

namespace ec::app {

struct LevelCheckRow {
    int level = 0;
    std::map<game::EarElementType, int> counts;
    std::vector<game::RuleBreak> breaks;
    std::string result;  // "cleared", "failed", "stuck", "not built" (the game skips it), "not loaded"
    std::string error;   // why it did not load
    bool sceneLoaded = false;  // the Ear Scene loaded (its levels may still be missing)
    int launchErrors = 0;      // errors the run's launch logged (the assets', not the level's)
    double seconds = 0.0;
    std::optional<float> closestToPimple;
    int hurts = 0;
    // The screen bot's go at it (shown, never failing the level): "cleared",
    // "failed" or "stuck"; empty when the level was not played.
    std::string screenResult;
    double screenSeconds = 0.0;

    bool Passed() const { return breaks.empty() && result == "cleared"; }
};

// Checks level `level` (1-based); `levelCount` receives how many levels the
// Ear Scene holds (0 when it did not load).
LevelCheckRow CheckLevel(const Options& options, int level, int& levelCount);

// Checks every level, prints the table on stdout and a closing line naming
// any level that fails; 0 when every level passes, 1 otherwise.
int CheckLevels(const Options& options);

std::string FormatLevelRow(const LevelCheckRow& row);

}  // namespace ec::app
