/*
 * Turns unlock, upgrade and level events from the bus into Facebook app events, and reports app
 * activation. Initialize sets up the behaviour and the listeners; the handlers keep no state,
 * while the behaviour holds a flag that spans the SDK's start-up.
 */
#include "framework/services/analytics/FacebookManager.h"

#include "framework/core/FenworkCore.h"
#include "framework/core/PubSubManager.h"
#include "platform/analytics/FacebookSdk.h"

namespace ec::fw {

void FacebookManager::Initialize() {
    FenworkCore::InitializeManagerBehaviour<FacebookManagerBehaviour>();
    PubSubManager::RegisterListener<ItemUpgradeEvent>(ParameterizedAction<ItemUpgradeEvent>::From<&HandleItemUpgradeEvent>());
    PubSubManager::RegisterListener<LevelCompleteEvent>(ParameterizedAction<LevelCompleteEvent>::From<&HandleLevelCompleteEvent>());
    PubSubManager::RegisterListener<ItemUnlockEvent>(ParameterizedAction<ItemUnlockEvent>::From<&HandleItemUnlockEvent>());
}

void FacebookManager::HandleItemUnlockEvent(ItemUnlockEvent data) {
    platform::AnalyticsParams p;
    p.Add("fb_content_id", data.ItemName).Add("fb_content_type", data.ItemType);
    platform::FacebookSdk::LogAppEvent("fb_mobile_achievement_unlocked", std::nullopt, p);
}

void FacebookManager::HandleItemUpgradeEvent(ItemUpgradeEvent data) {
    platform::AnalyticsParams p;
    p.Add("fb_content_id", data.ItemName).Add("fb_content_type", data.ItemType).Add("fb_level", data.Level);
    platform::FacebookSdk::LogAppEvent("fb_mobile_level_achieved", std::nullopt, p);
}

void FacebookManager::HandleLevelCompleteEvent(LevelCompleteEvent data) {
    platform::AnalyticsParams p;
    // Upgrades are logged under the same event name, so the fixed content id and "fb_success" tell
    // a level result apart. Lost levels are logged too, with "fb_success" false.
    p.Add("fb_content_id", std::string("Level Achieved")).Add("fb_level", data.Level).Add("fb_success", data.Success);
    platform::FacebookSdk::LogAppEvent("fb_mobile_level_achieved", std::nullopt, p);
}

void FacebookManagerBehaviour::ActivateFacebook() {
    // A return to the foreground during start-up ends here, as the pending callback will report
    // the activation.
    if (isInitializing) return;
    if (platform::FacebookSdk::IsInitialized()) {
        platform::FacebookSdk::ActivateApp();
        return;
    }
    isInitializing = true;
    // The callback holds a Ref, not a bare pointer: if the behaviour is gone by then, the
    // activation is still reported and the flag is left alone.
    platform::FacebookSdk::Init([self = RefTo(this)] {
        platform::FacebookSdk::ActivateApp();
        if (self) self->isInitializing = false;
    });
}

}  // namespace ec::fw
