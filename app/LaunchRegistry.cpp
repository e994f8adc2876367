/*
 * Builds the table that tells the launch what to initialize: each entry holds a manager's name,
 * the names it depends on, and a pointer to its static Initialize. Nothing is run here.
 * GameRun::Launch passes the returned list to FenworkCore::Initialize, after the graphics settings
 * and before the first scene. Dependencies are plain strings, so the compiler does not notice when
 * a renamed entry leaves an old name behind in another entry's list.
 */
#include "app/LaunchRegistry.h"

#include "framework/core/PubSubManager.h"
#include "framework/flow/FadeGameManager.h"
#include "framework/flow/SceneLocationManager.h"
#include "framework/input/InputManager.h"
#include "framework/pooling/PoolingManager.h"
#include "framework/services/analytics/AppMetricaManager.h"
#include "framework/services/analytics/FacebookManager.h"
#include "framework/services/audio/AudioManager.h"
#include "framework/services/creative/CreativeManager.h"
#include "framework/services/currency/GameCurrencyManager.h"
#include "framework/services/offline/OfflineManager.h"
#include "framework/services/ranking/RankingManager.h"
#include "framework/services/score/ScoreManager.h"
#include "framework/services/social/SocialManager.h"
#include "framework/services/storereview/StoreReviewManager.h"
#include "framework/services/upgrades/UpgradesManager.h"
#include "framework/vibration/VibrationManager.h"
#include "game/progression/EarLevelManager.h"
#include "game/progression/InstrumentsManager.h"

namespace ec::app {

// Declaration order is the input of the bootstrap's ordering step.
std::vector<fw::InitializeOnLaunch> LaunchRegistry() {
    using fw::InitializeOnLaunch;
    // Shared by the entries that need only the message bus; the text must stay equal to the name
    // in the PubSubManager entry below.
    const std::vector<std::string> bus{"PubSubManager"};
    // The list is not a usable run order by itself: EarLevelManager stands first but needs
    // PubSubManager, which comes further down. Chains count too: SocialManager names only
    // ScoreManager, which names the bus, so the three must run as PubSubManager, ScoreManager,
    // SocialManager. An empty list means no prerequisite.
    return {
        InitializeOnLaunch{"EarLevelManager", bus, &game::EarLevelManager::Initialize},
        InitializeOnLaunch{"InstrumentsManager", bus, &game::InstrumentsManager::Initialize},
        InitializeOnLaunch{"SceneLocationManager", bus, &fw::SceneLocationManager::Initialize},
        InitializeOnLaunch{"VibrationManager", bus, &fw::VibrationManager::Initialize},
        InitializeOnLaunch{"UpgradesManager", {}, &fw::UpgradesManager::Initialize},
        InitializeOnLaunch{"StoreReviewManager", {}, &fw::StoreReviewManager::Initialize},
        InitializeOnLaunch{"SocialManager", {"ScoreManager"}, &fw::SocialManager::Initialize},
        InitializeOnLaunch{"ScoreManager", bus, &fw::ScoreManager::Initialize},
        InitializeOnLaunch{"RankingManager", bus, &fw::RankingManager::Initialize},
        InitializeOnLaunch{"PubSubManager", {}, &fw::PubSubManager::Initialize},
        InitializeOnLaunch{"PoolingManager", {}, &fw::PoolingManager::Initialize},
        InitializeOnLaunch{"OfflineManager", bus, &fw::OfflineManager::Initialize},
        InitializeOnLaunch{"InputManager", {}, &fw::InputManager::Initialize},
        InitializeOnLaunch{"FadeGameManager", bus, &fw::FadeGameManager::Initialize},
        InitializeOnLaunch{"GameCurrencyManager", bus, &fw::GameCurrencyManager::Initialize},
        InitializeOnLaunch{"CreativeManager", {"InputManager"}, &fw::CreativeManager::Initialize},
        InitializeOnLaunch{"AudioManager", bus, &fw::AudioManager::Initialize},
        InitializeOnLaunch{"AppMetricaManager", bus, &fw::AppMetricaManager::Initialize},
        InitializeOnLaunch{"FacebookManager", bus, &fw::FacebookManager::Initialize},
    };
}

}  // namespace ec::app
