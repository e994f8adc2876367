// Forwards level results, unlocks and upgrades from the event bus to the
// Facebook app-events service. Its behaviour brings the SDK up at launch and
// reports an app activation at launch and on every return to the foreground.
#pragma once
#include "engine/scene/Component.h"
#include "framework/core/events/FrameworkEvents.h"

namespace ec::fw {

class FacebookManager {
public:
    static void Initialize();
    static void HandleItemUnlockEvent(ItemUnlockEvent data);
    static void HandleItemUpgradeEvent(ItemUpgradeEvent data);
    static void HandleLevelCompleteEvent(LevelCompleteEvent data);
};

class FacebookManagerBehaviour : public Component {
    EC_COMPONENT(FacebookManagerBehaviour)
public:
    void Awake() override { ActivateFacebook(); }
    void OnApplicationPause(bool paused) override {
        if (!paused) ActivateFacebook();
    }
    void ActivateFacebook();
    bool IsInitializing() const { return isInitializing; }

private:
    bool isInitializing = false;
};

}  // namespace ec::fw
