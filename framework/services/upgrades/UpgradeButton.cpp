/*
 * Shows one upgrade on screen and sells it for the game currency. Awake finds the upgrade named in
 * the data, or other code hands one to Initialize, which subscribes to the upgrade and to the
 * click, builds the value rows and fills in the texts. A click pays and raises the level; the
 * upgrade's increment event then comes back to UpdateInterface, so the click handler does not
 * redraw anything itself. Between such events, Update refreshes the interactable flag, because the
 * balance can change without the upgrade changing.
 */
#include "framework/services/upgrades/UpgradeButton.h"

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/services/currency/GameCurrencyManager.h"
#include "framework/services/upgrades/InterfaceUpgradeValue.h"
#include "framework/services/upgrades/UpgradesManager.h"

namespace ec::fw {

EC_REGISTER_COMPONENT(UpgradeButton);

namespace {
using Action = Callable<void()>;
}

void UpgradeButton::Read(Fields& f) {
    f("upgradeSettings", presetUpgrade);
    f("upgradeNameText", upgradeNameText);
    f("levelText", levelText);
    f("priceText", priceText);
    f("upgradeValueTemplate", upgradeValueTemplate);
    f("upgradeValuesParent", upgradeValuesParent);
    f("upgradeButton", upgradeButton);
}

void UpgradeButton::Awake() {
    // Without a preset the button stays uninitialized, and a later call to Initialize can still
    // supply the upgrade.
    if (presetUpgrade.empty()) return;
    auto settings = UpgradesManager::Find(presetUpgrade);
    if (!settings) {
        log::Warn("upgrade button '{}': no upgrade \"{}\" is known", GetGameObject().Name(), presetUpgrade);
        return;
    }
    Initialize(std::move(settings));
}

void UpgradeButton::OnDestroy() {
    // A button may go before its scene does: take back exactly what was added.
    if (!isInitialized) return;
    upgradeSettings->OnUpgradeIncrement().Remove(Action::Bind<&UpgradeButton::UpdateInterface>(this));
    if (Button* b = upgradeButton.Get()) b->OnClick().Remove(Action::Bind<&UpgradeButton::OnUpgradeClick>(this));
}

void UpgradeButton::Initialize(std::shared_ptr<UpgradeSettings> settings) {
    if (isInitialized || !settings) return;
    upgradeSettings = std::move(settings);
    upgradeSettings->OnUpgradeIncrement().Add(Action::Bind<&UpgradeButton::UpdateInterface>(this));
    if (Button* b = upgradeButton.Get()) b->OnClick().Add(Action::Bind<&UpgradeButton::OnUpgradeClick>(this));
    // The rows must exist before UpdateInterface runs, since that call also writes the values into
    // them.
    CreateUpgradeValues();
    UpdateInterface();
    isInitialized = true;
}

void UpgradeButton::CreateUpgradeValues() {
    const auto& values = upgradeSettings->UpgradeValueProgressions();
    // Row i belongs to value i. The list gets its full size with empty references first, so rows
    // that cannot be made stay empty and UpdateUpgradeValues skips them.
    upgradeValues.assign(values.size(), Ref<InterfaceUpgradeValue>());
    if (values.empty()) return;
    auto tmpl = Resources::LoadTemplate(upgradeValueTemplate);
    if (!tmpl) {
        log::Error("upgrade button '{}': the value row template \"{}\" cannot be loaded", GetGameObject().Name(), upgradeValueTemplate);
        return;
    }
    Transform* parent = upgradeValuesParent ? &upgradeValuesParent->GetTransform() : &GetTransform();
    for (std::size_t i = 0; i < values.size(); ++i) {
        GameObject* made = nullptr;
        try {
            made = &GameObject::Instantiate(*tmpl, parent);
        } catch (const DataError& e) {
            log::Error("upgrade button '{}': {}", GetGameObject().Name(), e.what());
            return;
        }
        GameObject& row = *made;
        // No layout groups in the UI: rows are stacked by the row's own height.
        if (auto* rect = row.GetComponent<RectTransform>()) {
            const glm::vec2 p = rect->AnchoredPosition();
            // Row 0 keeps the template's position and later ones go down by whole heights: with a
            // template at y = -10 and a height of 40, the rows land at -10, -50 and -90.
            rect->SetAnchoredPosition({p.x, p.y - static_cast<float>(i) * rect->SizeDelta().y});
        }
        auto* value = row.GetComponent<InterfaceUpgradeValue>();
        if (!value) log::Error("upgrade button '{}': the template \"{}\" has no InterfaceUpgradeValue", GetGameObject().Name(), upgradeValueTemplate);
        upgradeValues[i] = RefTo(value);
    }
}

void UpgradeButton::UpdateInterface() {
    if (!upgradeSettings) return;
    const UpgradeSettings& u = *upgradeSettings;
    if (Text* t = upgradeNameText.Get()) t->SetText(u.UpgradeName());
    // Levels count from 0 inside and from 1 on screen, so a new upgrade reads "Level 1".
    if (Text* t = levelText.Get()) t->SetText("Level " + std::to_string(u.CurrentLevel() + 1));
    if (Text* t = priceText.Get()) t->SetText(u.PricePrefix() + GameCurrencyManager::GetDisplayString(u.UpgradePrice()) + u.PriceSuffix());
    UpdateButtonState();
    UpdateUpgradeValues();
}

void UpgradeButton::UpdateUpgradeValues() {
    const auto& values = upgradeSettings->UpgradeValueProgressions();
    // Both sizes are checked because the upgrade's value list can be replaced after the rows were
    // made.
    for (std::size_t i = 0; i < upgradeValues.size() && i < values.size(); ++i)
        if (InterfaceUpgradeValue* row = upgradeValues[i].Get()) row->Setup(*values[i]);
}

void UpgradeButton::UpdateButtonState() {
    if (!upgradeSettings) return;
    if (Button* b = upgradeButton.Get()) b->SetInteractable(upgradeSettings->IsPurchasable(GameCurrencyManager::CurrencyAmount()));
}

void UpgradeButton::OnUpgradeClick() {
    // The interactable flag is refreshed once a frame; the balance may have
    // dropped since, so the purchase is checked again before paying.
    if (!upgradeSettings || !upgradeSettings->IsPurchasable(GameCurrencyManager::CurrencyAmount())) return;
    // Payment has to come before the increment because the price follows the current level. With
    // prices of 100 at level 0 and 150 at level 1, a balance of 120 drops to 20; after the
    // increment, 150 would be charged. It also means the redraw raised by the increment sees the
    // reduced balance.
    GameCurrencyManager::SetCurrencyAmount(GameCurrencyManager::CurrencyAmount() - upgradeSettings->UpgradePrice());
    upgradeSettings->IncrementUpgrade();
}

}  // namespace ec::fw
