// Every upgrade of the game: at launch all UpgradeSettings assets anywhere
// under the assets folder (files whose "type" is "UpgradeSettings"; scenes
// are not searched) are loaded in path order, their save keys checked for
// duplicates, and each restores its saved level and lock. With a duplicated
// key nothing is initialized and one error is written. Not here: the shop.
// Idle in this game: no shop and no upgrade asset (docs/architecture.md, "Idle in this game").
#pragma once
#include <memory>
#include <string_view>
#include <vector>
#include "framework/services/upgrades/UpgradeSettings.h"

namespace ec::fw {

class UpgradesManager {
public:
    static constexpr std::string_view DuplicateKeysMessage = "There are duplicate upgrade keys, Upgrades System not initialized";

    // Launch initializer (no dependency): LoadResources, then InitializeResources.
    static void Initialize();
    static void LoadResources();
    static void InitializeResources();

    static std::vector<std::shared_ptr<UpgradeSettings>>& Upgrades();
    static void SetUpgrades(std::vector<std::shared_ptr<UpgradeSettings>> upgrades);
    // By resource path ("Upgrades/Speed") or, failing that, by save key; null if none.
    static std::shared_ptr<UpgradeSettings> Find(std::string_view pathOrKey);
};

}  // namespace ec::fw
