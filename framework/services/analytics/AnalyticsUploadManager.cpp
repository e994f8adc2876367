/*
 * Ties the uploader to the player's saved choice, which is handed over at start and again on each
 * change.
 */
#include "framework/services/analytics/AnalyticsUploadManager.h"

#include "framework/core/FenworkSaveKeys.h"
#include "framework/core/SaveManager.h"
#include "platform/upload/Uploader.h"

namespace ec::fw {

void AnalyticsUploadManager::Start(const std::filesystem::path& dataDir, const std::string& endpointOverride) {
    platform::Uploader::Start(dataDir, endpointOverride, IsUploadOn());
}

void AnalyticsUploadManager::Stop() { platform::Uploader::Stop(); }

bool AnalyticsUploadManager::IsUploadOn() { return SaveManager::Load<bool>(FenworkSaveKeys::IsAnalyticsUploadOn, true); }

void AnalyticsUploadManager::SetUploadOn(bool on) {
    // Without this save the choice would last only until the next Start, which reads it again.
    SaveManager::Save<bool>(FenworkSaveKeys::IsAnalyticsUploadOn, on);
    platform::Uploader::SetAllowed(on);
}

}  // namespace ec::fw
