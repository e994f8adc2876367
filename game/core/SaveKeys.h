// The text keys of the game's saved values: progression and the Room's
// patients (SaveKeys), and the first-use hints (HintSaveKeys). Keys are part
// of the save file: never change one. Types and defaults are given where each
// value is loaded; docs/save-store.md lists them all, with the framework's
// (framework/core/FenworkSaveKeys.h).
#pragma once
#include <string_view>

namespace ec::game {

struct SaveKeys {
    static constexpr std::string_view LoadLevelIndex = "LLI";             // int, 0
    static constexpr std::string_view UILevelIndex = "ULI";               // int, 1
    static constexpr std::string_view MaxLevelDone = "MLD";               // bool, false
    static constexpr std::string_view NextToOpenInstrumentType = "NTOIT"; // InstrumentType, first of the opening order
    static constexpr std::string_view NextInstrumentIndex = "NII";        // int, 0
    static constexpr std::string_view NextInstrumentOrderIndex = "NIOI";  // int, 0
    static constexpr std::string_view AllInstrumentOpen = "AIO";          // bool, false
    static constexpr std::string_view DeltaLevel = "DL";                  // int, 0
    static constexpr std::string_view CharacterIndexToSpawn = "CITS";     // int, 0
};

// One flag per instrument, saved true once the player has succeeded with it
// (its first-use hint is not needed again), and one for the pimple warning,
// saved when it has been shown: bool, false.
struct HintSaveKeys {
    static constexpr std::string_view BrushHintShown = "BHS";
    static constexpr std::string_view HookHintShown = "HHS";
    static constexpr std::string_view TweezersHintShown = "THS";
    static constexpr std::string_view LaserHintShown = "LHS";
    static constexpr std::string_view PimpleWarningShown = "PWS";
};

}  // namespace ec::game
