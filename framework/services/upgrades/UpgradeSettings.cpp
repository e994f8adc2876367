/*
 * Reads upgrades from data, keeps their level and lock in the save, and works out price and values
 * from the level. Read comes first, since the save keys are built from the authored key;
 * InitializeUpgrade then restores the saved state and links the values to this upgrade. From there
 * a level change through IncrementUpgrade or ResetUpgrade is saved before listeners hear of it.
 * Prices and values are not stored but evaluated on demand, so they follow the level by
 * themselves.
 */
#include "framework/services/upgrades/UpgradeSettings.h"

#include "engine/scene/SceneManager.h"
#include "framework/core/FenworkSaveKeys.h"
#include "framework/core/SaveManager.h"
#include "framework/services/currency/GameCurrencyManager.h"
#include "framework/services/common/AssetReference.h"

namespace ec::fw {
namespace {
void Nothing() {}
// The price text getters return references, so their fallback has to outlive the call.
const std::string kEmpty;
}  // namespace

void UpgradePriceSettings::Read(Fields& f) {
    f("pricePrefix", pricePrefix);
    f("priceSuffix", priceSuffix);
    priceProgression = ReadRequiredReference<BaseProgression>(f, "priceProgression", &MakeProgression);
}

void UpgradeValueSettings::Read(Fields& f) {
    f("valueName", valueName);
    f("prefix", prefix);
    f("suffix", suffix);
    valueProgression = ReadRequiredReference<BaseProgression>(f, "valueProgression", &MakeProgression);
}

// With a base value of 10 and a difference of 5, an owner at level 3 gives 10 + 5 * 3 = 25.
float UpgradeValueSettings::Value() const {
    if (!valueProgression) return 0.0f;
    return valueProgression->Evaluate(upgradeSettings ? upgradeSettings->CurrentLevel() : 0);
}

std::string UpgradeValueSettings::ValueString() const {
    return prefix + GameCurrencyManager::GetDisplayString(Value()) + suffix;
}

std::string UpgradeValueSettings::ProgressString() const {
    return valueProgression ? valueProgression->ProgressString() : std::string();
}

UpgradeSettings::UpgradeSettings() { onUpgradeIncrement.Add(Callable<void()>::From<&Nothing>()); }

UpgradeSettings::~UpgradeSettings() {
    // The scene list lives in the same run; leave no handler pointing here.
    if (listensToUnloads) SceneManager::SceneUnloaded().Remove(Callable<void(const SceneInfo&)>::Bind<&UpgradeSettings::OnSceneUnload>(this));
}

void UpgradeSettings::Read(Fields& f) {
    f.Ask("type");  // the asset's kind, which the manager looks for
    f("upgradeSaveKey", upgradeSaveKey);
    f("upgradeName", upgradeName);
    f("maxLevel", maxLevel, 0, kMaxUpgradeLevel);
    f("isLockedFromTheStart", isLockedFromTheStart);
    // The authored lock holds until InitializeUpgrade, where a saved lock state takes precedence.
    isLocked = isLockedFromTheStart;
    priceSettings = ReadRequiredReference<UpgradePriceSettings>(f, "priceSettings", &MakeAsset<UpgradePriceSettings>);
    // Reading again replaces the earlier values instead of adding to them.
    valueProgressions.clear();
    if (const nlohmann::json* it = f.Find("valueProgressions")) {
        if (!it->is_array()) f.Fail("valueProgressions", "should be an array");
        for (std::size_t i = 0; i < it->size(); ++i)
            valueProgressions.push_back(ReadAssetReference<UpgradeValueSettings>(
                f, (*it)[i], "valueProgressions[" + std::to_string(i) + "]", &MakeAsset<UpgradeValueSettings>));
    }
}

std::string UpgradeSettings::LevelKey() const { return std::string(FenworkSaveKeys::UpgradePrefix) + upgradeSaveKey; }
std::string UpgradeSettings::LockKey() const { return std::string(FenworkSaveKeys::UpgradeLockedStatePrefix) + upgradeSaveKey; }

void UpgradeSettings::InitializeUpgrade() {
    currentLevel = SaveManager::Load<int>(LevelKey(), 0);
    isLocked = SaveManager::Load<bool>(LockKey(), isLockedFromTheStart);
    for (const auto& v : valueProgressions)
        if (v) v->Initialize(this);
    // Calling InitializeUpgrade again reloads the state but must not subscribe a second time.
    if (!listensToUnloads) {
        SceneManager::SceneUnloaded().Add(Callable<void(const SceneInfo&)>::Bind<&UpgradeSettings::OnSceneUnload>(this));
        listensToUnloads = true;
    }
}

bool UpgradeSettings::IsPurchasable(float currencyAmount) const {
    // Levels start at 0, so a maximum of 10 is reached at level 9, shown as "Level 10" on the
    // button.
    if (IsMaxed() || isLocked) return false;
    return UpgradePrice() <= currencyAmount;
}

// Takes no money and does not look at the lock; the caller checks IsPurchasable and pays first.
void UpgradeSettings::IncrementUpgrade() {
    if (IsMaxed()) return;
    ++currentLevel;
    SaveManager::Save<int>(LevelKey(), currentLevel);
    onUpgradeIncrement();
}

// The lock is left as it is, and listeners are told even when the level was already 0.
void UpgradeSettings::ResetUpgrade() {
    currentLevel = 0;
    SaveManager::Save<int>(LevelKey(), currentLevel);
    onUpgradeIncrement();
}

void UpgradeSettings::SetIsLocked(bool value) {
    isLocked = value;
    SaveManager::Save<bool>(LockKey(), value);
}

void UpgradeSettings::OnSceneUnload(const SceneInfo&) {
    // Clear also removes the do-nothing handler, so it is added back. A listener that outlives the
    // unloaded scene has to subscribe again.
    onUpgradeIncrement.Clear();
    onUpgradeIncrement.Add(Callable<void()>::From<&Nothing>());
}

const std::string& UpgradeSettings::PricePrefix() const { return priceSettings ? priceSettings->PricePrefix() : kEmpty; }
const std::string& UpgradeSettings::PriceSuffix() const { return priceSettings ? priceSettings->PriceSuffix() : kEmpty; }

// A base of 100 with a ratio of 1.5 costs 100 * 1.5 * 1.5 = 225 at level 2.
float UpgradeSettings::UpgradePrice() const {
    if (!priceSettings || !priceSettings->PriceProgression()) return 0.0f;
    return priceSettings->PriceProgression()->Evaluate(currentLevel);
}

}  // namespace ec::fw
