// The text keys of every saved value: the game's (SaveKeys), the
// framework's services' (FenworkSaveKeys, prefixed "TMP_") and the first-use
// hints' (HintSaveKeys). Keys are part of
// the save file: never change one. Types and defaults are given where each
// value is loaded; docs/save-store.md lists them all.
#pragma once
#include <string_view>

namespace ec::fw {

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

struct FenworkSaveKeys {
    static constexpr std::string_view Score = "TMP_S";                    // int, 0
    static constexpr std::string_view Highscore = "TMP_H";                // int, 0
    static constexpr std::string_view IsMuted = "TMP_M";                  // bool, false
    static constexpr std::string_view IsVibrationOn = "TMP_V";            // bool, true
    static constexpr std::string_view CurrencyAmount = "TMP_CA";          // float, 0
    static constexpr std::string_view CurrentRankIndex = "TMP_CRI";       // int, 0
    static constexpr std::string_view CurrentRankPoints = "TMP_CRP";      // int, 0
    // Declared for the store-review service; nothing reads or writes it.
    static constexpr std::string_view LastStoreReviewDisplayTime = "TMP_LSRDT";
    // + the upgrade's upgradeSaveKey, no separator: int level, 0.
    static constexpr std::string_view UpgradePrefix = "TMP_UP_";
    // + the upgrade's upgradeSaveKey: bool locked, the asset's isLockedFromTheStart.
    static constexpr std::string_view UpgradeLockedStatePrefix = "TMP_UPLS_";
    static constexpr std::string_view LastTimeOnline = "TMP_LTO";         // double seconds since year 1, now
    // The player's choice to send analytics to the studio (with an endpoint configured).
    static constexpr std::string_view IsAnalyticsUploadOn = "TMP_AU";     // bool, true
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

}  // namespace ec::fw
