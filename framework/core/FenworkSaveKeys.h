// The text keys of the framework's services' saved values, prefixed "TMP_".
// Keys are part of the save file: never change one. Types and defaults are
// given where each value is loaded; docs/save-store.md lists them all, with
// the game's own (game/core/SaveKeys.h).
#pragma once
#include <string_view>

namespace ec::fw {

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

}  // namespace ec::fw
