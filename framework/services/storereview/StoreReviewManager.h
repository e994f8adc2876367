// The store-review entry point. RequestStoreReviewFromLink opens the game's
// store page (the settings asset's link) in the browser or store app, every
// time it is asked: no interval is applied and no time is recorded. Only
// http:// and https:// links are opened. The in-app review pop-up does not
// exist here: RequestStoreReviewFromPopup does nothing.
// Idle in this game: the game never asks for a review (docs/architecture.md, "Idle in this game").
#pragma once
#include <memory>
#include "framework/services/storereview/StoreReviewSettings.h"

namespace ec::fw {

class StoreReviewManager {
public:
    // Launch initializer (no dependency): LoadResources.
    static void Initialize();
    static void LoadResources();
    // True when the link was handed to the system; without settings or with a
    // refused link, one error line and false.
    static bool RequestStoreReviewFromLink();
    static void RequestStoreReviewFromPopup() {}
    static std::shared_ptr<const StoreReviewSettings> Settings();
};

}  // namespace ec::fw
