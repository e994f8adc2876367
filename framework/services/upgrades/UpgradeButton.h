// A button that shows one upgrade (name, "Level N", price, one row per value),
// is interactable only while the upgrade can be bought with the current
// balance, and buys it on click: the price is spent, then the level rises.
// Rows are copies of a template object (default "UI/Upgrade Value") placed
// under `upgradeValuesParent`, one below the other.
// Authored fields: "upgradeSettings" (resource path or save key of an upgrade
// known to UpgradesManager; optional), the three texts, "upgradeValueTemplate",
// "upgradeValuesParent", "upgradeButton" (object paths, the template a resource path).
// Idle in this game: no shop places it (docs/architecture.md, "Idle in this game").
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace ec {
class Button;
class Text;
}  // namespace ec

namespace ec::fw {

class InterfaceUpgradeValue;
class UpgradeSettings;

class UpgradeButton : public Component {
    EC_COMPONENT(UpgradeButton)
public:
    static constexpr std::string_view DefaultValueTemplate = "UI/Upgrade Value";

    void Read(Fields& f) override;
    void Awake() override;
    void Update() override { UpdateButtonState(); }
    void OnDestroy() override;

    // Once only; nothing without an upgrade.
    void Initialize(std::shared_ptr<UpgradeSettings> settings);
    void CreateUpgradeValues();
    void UpdateInterface();
    void UpdateUpgradeValues();
    void UpdateButtonState();
    void OnUpgradeClick();

    bool IsInitialized() const { return isInitialized; }
    const std::shared_ptr<UpgradeSettings>& Settings() const { return upgradeSettings; }
    const std::vector<Ref<InterfaceUpgradeValue>>& UpgradeValues() const { return upgradeValues; }

    std::string presetUpgrade;
    Ref<Text> upgradeNameText;
    Ref<Text> levelText;
    Ref<Text> priceText;
    std::string upgradeValueTemplate{DefaultValueTemplate};
    Ref<GameObject> upgradeValuesParent;
    Ref<Button> upgradeButton;

private:
    std::shared_ptr<UpgradeSettings> upgradeSettings;
    std::vector<Ref<InterfaceUpgradeValue>> upgradeValues;
    bool isInitialized = false;
};

}  // namespace ec::fw
