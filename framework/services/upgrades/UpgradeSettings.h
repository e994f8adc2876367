// One upgrade bought with the game currency: a data asset with a level (from
// 0), an optional maximum, a lock, a price growing with the level and named
// values growing with it. Level and lock are saved under "TMP_UP_" + key and
// "TMP_UPLS_" + key. In data (found anywhere under the assets by its type):
//   {"type": "UpgradeSettings", "upgradeSaveKey": "speed", "upgradeName": "Speed",
//    "maxLevel": 10, "isLockedFromTheStart": false,
//    "priceSettings": "Upgrades/Speed Price" or {...inline...},
//    "valueProgressions": ["Upgrades/Speed Value", {...inline...}]}
// Idle in this game: no shop and no upgrade asset (docs/architecture.md, "Idle in this game").
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "engine/core/Multicast.h"
#include "engine/scene/Fields.h"
#include "framework/services/upgrades/Progressions.h"

namespace ec {
struct SceneInfo;
}

namespace ec::fw {

class UpgradeSettings;

// Price text and growth: {"pricePrefix": "", "priceSuffix": "$", "priceProgression": {...}}.
class UpgradePriceSettings {
public:
    void Read(Fields& f);
    const std::string& PricePrefix() const { return pricePrefix; }
    const std::string& PriceSuffix() const { return priceSuffix; }
    const std::shared_ptr<BaseProgression>& PriceProgression() const { return priceProgression; }
    void SetPriceProgression(std::shared_ptr<BaseProgression> p) { priceProgression = std::move(p); }

    std::string pricePrefix;
    std::string priceSuffix;
    std::shared_ptr<BaseProgression> priceProgression;
};

// One value that grows with the level:
// {"valueName": "Speed", "prefix": "", "suffix": " m/s", "valueProgression": {...}}.
class UpgradeValueSettings {
public:
    void Read(Fields& f);
    void Initialize(const UpgradeSettings* owner) { upgradeSettings = owner; }

    const std::string& ValueName() const { return valueName; }
    const std::shared_ptr<BaseProgression>& ValueProgression() const { return valueProgression; }
    void SetValueProgression(std::shared_ptr<BaseProgression> p) { valueProgression = std::move(p); }
    const UpgradeSettings* Owner() const { return upgradeSettings; }

    // The progression at the owner's level (level 0 before Initialize).
    float Value() const;
    // prefix + the currency display text of Value + suffix.
    std::string ValueString() const;
    std::string ProgressString() const;

    std::string valueName;
    std::string prefix;
    std::string suffix;
    std::shared_ptr<BaseProgression> valueProgression;

private:
    const UpgradeSettings* upgradeSettings = nullptr;
};

class UpgradeSettings {
public:
    using UpgradeIncrementAction = Multicast<>;

    UpgradeSettings();
    ~UpgradeSettings();
    UpgradeSettings(const UpgradeSettings&) = delete;
    UpgradeSettings& operator=(const UpgradeSettings&) = delete;

    void Read(Fields& f);

    // Restores the saved level and lock, gives the values their owner and
    // listens for scene unloads (which drop every increment listener).
    void InitializeUpgrade();
    bool IsPurchasable(float currencyAmount) const;
    // Nothing when maxed; otherwise one level up, saved, then onUpgradeIncrement.
    void IncrementUpgrade();
    void ResetUpgrade();
    void OnSceneUnload(const SceneInfo& scene);

    const std::string& UpgradeSaveKey() const { return upgradeSaveKey; }
    void SetUpgradeSaveKey(std::string v) { upgradeSaveKey = std::move(v); }
    const std::string& UpgradeName() const { return upgradeName; }
    void SetUpgradeName(std::string v) { upgradeName = std::move(v); }
    const std::vector<std::shared_ptr<UpgradeValueSettings>>& UpgradeValueProgressions() const { return valueProgressions; }
    void SetUpgradeValueProgressions(std::vector<std::shared_ptr<UpgradeValueSettings>> v) { valueProgressions = std::move(v); }
    const std::shared_ptr<UpgradePriceSettings>& PriceSettings() const { return priceSettings; }
    void SetPriceSettings(std::shared_ptr<UpgradePriceSettings> p) { priceSettings = std::move(p); }
    bool IsLocked() const { return isLocked; }
    // Stores and saves.
    void SetIsLocked(bool value);
    int CurrentLevel() const { return currentLevel; }
    void SetCurrentLevel(int value) { currentLevel = value; }
    int MaxLevel() const { return maxLevel; }

    const std::string& PricePrefix() const;
    const std::string& PriceSuffix() const;
    // The price of the next level; 0 without a price progression.
    float UpgradePrice() const;
    bool IsMaxed() const { return maxLevel != 0 && currentLevel >= maxLevel - 1; }

    // Raised after the level changes; starts with a do-nothing handler.
    UpgradeIncrementAction& OnUpgradeIncrement() { return onUpgradeIncrement; }

    // Where the asset was read from (set by UpgradesManager).
    const std::string& ResourcePath() const { return resourcePath; }
    void SetResourcePath(std::string p) { resourcePath = std::move(p); }

    std::string upgradeSaveKey;
    std::string upgradeName;
    static constexpr int kMaxUpgradeLevel = 1000000;
    int maxLevel = 0;  // 0: no maximum
    std::vector<std::shared_ptr<UpgradeValueSettings>> valueProgressions;
    std::shared_ptr<UpgradePriceSettings> priceSettings;
    bool isLockedFromTheStart = false;

private:
    std::string LevelKey() const;
    std::string LockKey() const;

    bool isLocked = false;
    int currentLevel = 0;
    UpgradeIncrementAction onUpgradeIncrement;
    std::string resourcePath;
    bool listensToUnloads = false;
};

}  // namespace ec::fw
