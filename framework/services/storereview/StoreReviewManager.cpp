/*
 * Holds the store-review settings in per-run state and opens their store link on request.
 * LoadResources has to run before a request, which Initialize takes care of at launch; calling it
 * again replaces the held settings.
 */
#include "framework/services/storereview/StoreReviewManager.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/scene/Resources.h"
#include "framework/core/FenworkResourcesPaths.h"
#include "platform/system/OpenUrl.h"

namespace ec::fw {
namespace {
struct StoreReviewState {
    std::shared_ptr<const StoreReviewSettings> settings;
};
StoreReviewState& S() { return RunState::Get<StoreReviewState>(); }
}  // namespace

void StoreReviewManager::Initialize() { LoadResources(); }

void StoreReviewManager::LoadResources() {
    S().settings = Resources::Load<StoreReviewSettings>(FenworkResourcesPaths::StoreReviewSettings);
}

bool StoreReviewManager::RequestStoreReviewFromLink() {
    const auto& settings = S().settings;
    // Stays null until LoadResources has stored an asset, so the link may be read only after this
    // test.
    if (!settings) {
        log::Error("store review: no settings asset \"{}\" was loaded; there is no link to open",
                   FenworkResourcesPaths::StoreReviewSettings);
        return false;
    }
    return platform::OpenUrl(settings->AppStoreLink());
}

std::shared_ptr<const StoreReviewSettings> StoreReviewManager::Settings() { return S().settings; }

}  // namespace ec::fw
