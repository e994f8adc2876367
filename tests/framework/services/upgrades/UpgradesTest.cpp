// Upgrades: progressions and their texts, levels, maximum, lock and price
// rules, saved state, the duplicate-key refusal, assets found anywhere and
// pointing at each other, and the upgrade button (texts, rows, interactable
// state, buying, refresh on reset, listeners dropped on scene unload).
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <gtest/gtest.h>
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/scene/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/SaveManager.h"
#include "framework/services/currency/GameCurrencyManager.h"
#include "framework/services/upgrades/InterfaceUpgradeValue.h"
#include "framework/services/upgrades/UpgradeButton.h"
#include "framework/services/upgrades/UpgradesManager.h"
#include "tests/support/EngineFixture.h"

namespace ec::fw {
namespace {

using nlohmann::json;

// Covers upgrades from their JSON assets to the shop button that sells them. The helper functions
// build asset JSON, tests write it and then call UpgradesManager::Initialize(), which finds the
// assets and restores saved levels and locks. An upgrade's level drives its price and its value
// texts, and an increment or reset is announced to listeners such as the button. The button ties
// this to the currency manager by spending the price before the level rises. Levels count from 0
// in code and saves but from 1 on screen.
json Arithmetic(float base, float difference) { return {{"type", "ArithmeticProgression"}, {"baseValue", base}, {"difference", difference}}; }
json Geometric(float base, float ratio) { return {{"type", "GeometricProgression"}, {"baseValue", base}, {"ratio", ratio}}; }

// The default price is 10 + 5 for each level bought: 10, 15, 20. A maxLevel of 0 means no limit.
// The key doubles as part of the save names, which the tests spell out as "TMP_UP_" and
// "TMP_UPLS_" plus the key.
json Upgrade(const std::string& key, int maxLevel, json price = Arithmetic(10, 5)) {
    return {{"type", "UpgradeSettings"},
            {"upgradeSaveKey", key},
            {"upgradeName", "Upgrade " + key},
            {"maxLevel", maxLevel},
            {"priceSettings", {{"pricePrefix", "$"}, {"priceSuffix", ""}, {"priceProgression", std::move(price)}}}};
}

// Returns the raw text of an asset from the source tree, because a test that writes assets of its
// own no longer sees the shipped ones. A file that cannot be opened gives an empty string and no
// error here.
std::string ShippedFile(const std::string& path) {
    std::ifstream in(std::string(EC_SOURCE_DIR) + "/assets/" + path + ".json");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class UpgradesTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Upgrade values are shown with the currency's unit suffixes, so the display settings must
        // be written and loaded before any text is checked.
        WriteAsset("Game Currency System/Settings", {{"currencyDisplaySettings", {{{"suffix", "K"}, {"amount", 1000}}}}});
        GameCurrencyManager::Initialize();
    }
};

TEST(Progressions, ValuesAndTexts) {
    ArithmeticProgression a;
    json ja = Arithmetic(10, 5);
    Fields fa(ja, "test", "a");
    a.Read(fa);
    EXPECT_EQ(a.Evaluate(0), 10.0f);
    // 10 + 3 * 5 = 25: the level multiplies the difference, and level 0 gives the base.
    EXPECT_EQ(a.Evaluate(3), 25.0f);
    EXPECT_EQ(a.ProgressString(), "5");
    GeometricProgression g;
    json jg = Geometric(100, 1.5f);
    Fields fg(jg, "test", "g");
    g.Read(fg);
    // 100 * 1.5 * 1.5 = 225.
    EXPECT_FLOAT_EQ(g.Evaluate(2), 225.0f);
    EXPECT_EQ(g.ProgressString(), "50%");
    g.ratio = 1.15f;
    // The growth is computed as (ratio - 1) * 100, which in floats is about 14.999998 here. The
    // text must still be "15%".
    EXPECT_EQ(g.ProgressString(), "15%");
    a.difference = 2.5f;
    EXPECT_EQ(a.ProgressString(), "2.5");
}

TEST_F(UpgradesTest, LevelsMaximumLockAndPrice) {
    WriteAsset("Upgrades/Speed", Upgrade("speed", 3));
    UpgradesManager::Initialize();
    auto u = UpgradesManager::Find("speed");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->UpgradePrice(), 10.0f);
    EXPECT_TRUE(u->IsPurchasable(10.0f)) << "a price equal to the balance can be paid";
    EXPECT_FALSE(u->IsPurchasable(9.99f));
    u->IncrementUpgrade();
    u->IncrementUpgrade();
    EXPECT_EQ(u->CurrentLevel(), 2);
    // A maximum of 3 counts the levels as shown to the player, so level 2 in code is the last one
    // and two increments reach it.
    EXPECT_TRUE(u->IsMaxed());
    EXPECT_FALSE(u->IsPurchasable(1e9f));
    // An increment at the maximum is ignored, both in memory and in the save checked next.
    u->IncrementUpgrade();
    EXPECT_EQ(u->CurrentLevel(), 2);
    EXPECT_EQ(SaveManager::Load<int>("TMP_UP_speed", -1), 2);
    // Going back to level 0 matters for the lock check below: at the maximum the purchase would be
    // refused anyway, and the lock would prove nothing.
    u->ResetUpgrade();
    EXPECT_EQ(SaveManager::Load<int>("TMP_UP_speed", -1), 0);
    u->SetIsLocked(true);
    EXPECT_FALSE(u->IsPurchasable(1e9f));
    EXPECT_TRUE(SaveManager::Load<bool>("TMP_UPLS_speed", false));
}

TEST_F(UpgradesTest, NoMaximumNeverMaxes) {
    WriteAsset("Upgrades/Power", Upgrade("power", 0, Geometric(100, 2)));
    UpgradesManager::Initialize();
    // Find() takes the asset's path as well as its save key.
    auto u = UpgradesManager::Find("Upgrades/Power");
    ASSERT_NE(u, nullptr);
    for (int i = 0; i < 50; ++i) u->IncrementUpgrade();
    EXPECT_FALSE(u->IsMaxed());
    EXPECT_EQ(u->CurrentLevel(), 50);
}

// Speed has saved values and they win: level 4 and locked, though its asset does not ask for a
// lock. Armour has nothing saved, so the lock comes from its asset. The saves must be written
// before Initialize(), which is where they are read.
TEST_F(UpgradesTest, LaunchRestoresLevelAndLockWithTheAssetsDefault) {
    json locked = Upgrade("armour", 10);
    locked["isLockedFromTheStart"] = true;
    WriteAsset("Shop/Armour", locked);
    WriteAsset("Deep/Folder/Speed", Upgrade("speed", 10));
    SaveManager::Save<int>("TMP_UP_speed", 4);
    SaveManager::Save<bool>("TMP_UPLS_speed", true);
    UpgradesManager::Initialize();
    ASSERT_EQ(UpgradesManager::Upgrades().size(), 2u) << "found in every folder";
    EXPECT_EQ(UpgradesManager::Find("speed")->CurrentLevel(), 4);
    EXPECT_TRUE(UpgradesManager::Find("speed")->IsLocked());
    EXPECT_TRUE(UpgradesManager::Find("armour")->IsLocked());
    // 10 + 4 * 5 = 30, so the price follows the restored level.
    EXPECT_EQ(UpgradesManager::Find("speed")->UpgradePrice(), 30.0f);
}

// Two assets with one key would share a single save entry. The manager then restores nothing at
// all, but the assets can still be found, so "power" is there at level 0 in spite of its saved 3.
TEST_F(UpgradesTest, DuplicateKeysInitializeNothing) {
    WriteAsset("A/Speed", Upgrade("speed", 10));
    WriteAsset("B/Speed", Upgrade("speed", 10));
    WriteAsset("C/Power", Upgrade("power", 10));
    SaveManager::Save<int>("TMP_UP_power", 3);
    log::ResetCounts();
    UpgradesManager::Initialize();
    EXPECT_EQ(log::Count(log::Level::Error), 1);
    bool found = false;
    for (const auto& line : trace::Captured())
        if (line.value("kind", "") == "log" && line.value("message", "") == UpgradesManager::DuplicateKeysMessage) found = true;
    EXPECT_TRUE(found);
    EXPECT_EQ(UpgradesManager::Find("power")->CurrentLevel(), 0) << "not even the unique one is restored";
}

// A setting can be written in place or given as the path of another asset, and one list may mix
// both. The price goes through two such steps: the upgrade names the price asset, which names the
// progression.
TEST_F(UpgradesTest, AssetsPointAtOtherAssets) {
    WriteAsset("Upgrades/Speed Price", {{"pricePrefix", ""}, {"priceSuffix", " coins"}, {"priceProgression", "Upgrades/Doubling"}});
    WriteAsset("Upgrades/Doubling", Geometric(50, 2));
    WriteAsset("Upgrades/Speed Value", {{"valueName", "Speed"}, {"suffix", " m/s"}, {"valueProgression", Arithmetic(1000, 500)}});
    json u = Upgrade("speed", 5);
    u["priceSettings"] = "Upgrades/Speed Price";
    u["valueProgressions"] = json::array({"Upgrades/Speed Value", {{"valueName", "Grip"}, {"valueProgression", Arithmetic(1, 1)}}});
    WriteAsset("Upgrades/Speed", u);
    UpgradesManager::Initialize();
    auto s = UpgradesManager::Find("speed");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->PriceSuffix(), " coins");
    s->IncrementUpgrade();
    // One level up the price is 50 * 2 = 100 and the speed 1000 + 500 = 1500, shown as "1.5K m/s".
    // The value progressions follow the upgrade's level without being told separately.
    EXPECT_EQ(s->UpgradePrice(), 100.0f);
    ASSERT_EQ(s->UpgradeValueProgressions().size(), 2u);
    EXPECT_EQ(s->UpgradeValueProgressions()[0]->ValueString(), "1.5K m/s");
    EXPECT_EQ(s->UpgradeValueProgressions()[0]->ProgressString(), "500");
    EXPECT_EQ(s->UpgradeValueProgressions()[1]->Value(), 2.0f);
}

// The unknown type sits two levels deep in the asset, yet the whole upgrade is left out, not
// loaded without a price. The asset next to it loads normally.
TEST_F(UpgradesTest, ABrokenAssetIsSkippedWithOneErrorNamingIt) {
    json bad = Upgrade("bad", 3);
    bad["priceSettings"]["priceProgression"] = {{"type", "Exponential"}};
    WriteAsset("Upgrades/Bad", bad);
    WriteAsset("Upgrades/Good", Upgrade("good", 3));
    log::ResetCounts();
    UpgradesManager::Initialize();
    EXPECT_EQ(UpgradesManager::Upgrades().size(), 1u);
    EXPECT_EQ(log::Count(log::Level::Error), 1);
}

// Adds one upgrade with two value rows and a button built by hand. The row template is copied from
// the shipped assets because the button creates its rows from it, and everything is written before
// UpgradesManager::Initialize() reads the assets. Speed runs 10, 15, 20 and Grip 1, 1.5, 2.25.
class UpgradeButtonTest : public UpgradesTest {
protected:
    void SetUp() override {
        UpgradesTest::SetUp();
        WriteAssetText("UI/Upgrade Value", ShippedFile("UI/Upgrade Value"));
        json u = Upgrade("speed", 3);
        u["valueProgressions"] = json::array({{{"valueName", "Speed"}, {"valueProgression", Arithmetic(10, 5)}},
                                              {{"valueName", "Grip"}, {"suffix", "x"}, {"valueProgression", Geometric(1, 1.5f)}}});
        WriteAsset("Upgrades/Speed", u);
        UpgradesManager::Initialize();
        settings = UpgradesManager::Find("speed");
    }
    // Sets the references that a template would normally supply. They have to be in place before
    // the caller runs Initialize() on the button, which fills the texts and adds the rows under
    // "Values".
    UpgradeButton& MakeButton() {
        GameObject& root = GameObject::Create("Shop Button");
        auto& b = root.AddComponent<Button>();
        // Creates a named child with a text component and returns a reference to that component.
        auto text = [&](const char* name) { return RefTo(&GameObject::Create(name, &root.GetTransform()).AddComponent<Text>()); };
        auto& ub = root.AddComponent<UpgradeButton>();
        ub.upgradeNameText = text("Name");
        ub.levelText = text("Level");
        ub.priceText = text("Price");
        ub.upgradeValuesParent = RefTo(&GameObject::Create("Values", &root.GetTransform()));
        ub.upgradeButton = RefTo(&b);
        return ub;
    }
    std::shared_ptr<UpgradeSettings> settings;
};

TEST_F(UpgradeButtonTest, ShowsTheUpgradeAndItsRows) {
    UpgradeButton& ub = MakeButton();
    ub.Initialize(settings);
    EXPECT_EQ(ub.upgradeNameText->String(), "Upgrade speed");
    EXPECT_EQ(ub.levelText->String(), "Level 1");
    EXPECT_EQ(ub.priceText->String(), "$10");
    ASSERT_EQ(ub.UpgradeValues().size(), 2u);
    InterfaceUpgradeValue* grip = ub.UpgradeValues()[1].Get();
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(grip->valueNameText->String(), "Grip");
    EXPECT_EQ(grip->valueText->String(), "1x");
    EXPECT_EQ(grip->valueProgressText->String(), "50%");
    EXPECT_EQ(ub.upgradeValuesParent->GetTransform().Children().size(), 2u);
    // A second Initialize is ignored.
    ub.Initialize(settings);
    EXPECT_EQ(ub.upgradeValuesParent->GetTransform().Children().size(), 2u);
}

TEST_F(UpgradeButtonTest, BuyingSpendsTheLevelsPriceAndStopsAtTheMaximum) {
    UpgradeButton& ub = MakeButton();
    ub.Initialize(settings);
    EXPECT_FALSE(ub.upgradeButton->Interactable()) << "nothing to pay with";
    GameCurrencyManager::SetCurrencyAmount(25);
    // The button's interactable state is refreshed as frames run, not by the currency change
    // itself, so a frame has to pass before it can be checked.
    Frames(1);
    ASSERT_TRUE(ub.upgradeButton->Interactable());
    ub.upgradeButton->Click();
    // The price of the level held at the click is taken, 25 - 10 = 15. Charging after the
    // increment would take 15 and leave 10.
    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 15.0f);
    EXPECT_EQ(settings->CurrentLevel(), 1);
    EXPECT_EQ(ub.levelText->String(), "Level 2");
    EXPECT_EQ(ub.priceText->String(), "$15");
    EXPECT_EQ(ub.UpgradeValues()[0]->valueText->String(), "15");
    // The new price of 15 equals the balance, so the second purchase leaves exactly 0 and reaches
    // the last level.
    ub.upgradeButton->Click();
    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 0.0f);
    EXPECT_EQ(ub.levelText->String(), "Level 3");
    GameCurrencyManager::SetCurrencyAmount(1000);
    Frames(1);
    EXPECT_FALSE(ub.upgradeButton->Interactable()) << "maxed";
}

// No frame runs between the drop to 3 and the click, so the button still looks interactable. The
// click must therefore compare price and balance itself instead of relying on that state.
TEST_F(UpgradeButtonTest, AClickAfterTheBalanceDroppedBuysNothing) {
    UpgradeButton& ub = MakeButton();
    ub.Initialize(settings);
    GameCurrencyManager::SetCurrencyAmount(10);
    Frames(1);
    ASSERT_TRUE(ub.upgradeButton->Interactable());
    GameCurrencyManager::SetCurrencyAmount(3);  // spent elsewhere in the same frame
    ub.upgradeButton->Click();
    EXPECT_EQ(settings->CurrentLevel(), 0);
    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 3.0f);
}

TEST_F(UpgradeButtonTest, ResetRefreshesAndASceneUnloadDropsTheListener) {
    UpgradeButton& ub = MakeButton();
    ub.Initialize(settings);
    settings->IncrementUpgrade();
    settings->IncrementUpgrade();
    EXPECT_EQ(ub.levelText->String(), "Level 3");
    settings->ResetUpgrade();
    EXPECT_EQ(ub.levelText->String(), "Level 1");
    EXPECT_EQ(SaveManager::Load<int>("TMP_UP_speed", -1), 0);
    // Called directly, so the effect of a scene unload on listeners is tested without changing
    // scenes and the button stays alive.
    settings->OnSceneUnload(SceneInfo{"Test Scene A", 0});
    EXPECT_EQ(settings->OnUpgradeIncrement().Count(), 1u) << "only the do-nothing handler is left";
    settings->IncrementUpgrade();
    // The level did rise to 1, which would show as "Level 2". The old text proves the button no
    // longer listens.
    EXPECT_EQ(ub.levelText->String(), "Level 1");
}

TEST_F(UpgradeButtonTest, ADestroyedButtonLeavesNoListener) {
    UpgradeButton& ub = MakeButton();
    ub.Initialize(settings);
    // One handler is the button's and the other is the do-nothing one the event keeps.
    EXPECT_EQ(settings->OnUpgradeIncrement().Count(), 2u);
    GameObject::Destroy(ub.GetGameObject());
    // Destruction is given a frame to complete before the listeners are counted.
    Frames(1);
    EXPECT_EQ(settings->OnUpgradeIncrement().Count(), 1u);
    settings->IncrementUpgrade();  // must not reach the destroyed button
}

// Here the references come from the shipped template and not from MakeButton(), so a missing or
// renamed child in that asset shows up as a failed text check or a logged error. The row template
// was already written in SetUp().
TEST_F(UpgradeButtonTest, TheShippedButtonTemplateWorks) {
    WriteAssetText("UI/Upgrade Button", ShippedFile("UI/Upgrade Button"));
    log::ResetCounts();
    GameObject& made = GameObject::Instantiate(*Resources::LoadTemplate("UI/Upgrade Button"));
    auto* ub = made.GetComponent<UpgradeButton>();
    ASSERT_NE(ub, nullptr);
    ub->Initialize(settings);
    EXPECT_EQ(ub->priceText->String(), "$10");
    EXPECT_EQ(ub->UpgradeValues().size(), 2u);
    EXPECT_EQ(log::Count(log::Level::Error), 0);
}

}  // namespace
}  // namespace ec::fw
