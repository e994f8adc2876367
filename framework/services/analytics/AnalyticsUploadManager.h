// The analytics upload as the game sees it: started by the app with the run
// (off unless an endpoint is configured, see docs/analytics.md), and the
// player's saved choice to send analytics at all (FenworkSaveKeys
// IsAnalyticsUploadOn, on by default). Turning it off stops uploading at
// once and empties the queue; the local report files stay as they are.
#pragma once
#include <filesystem>
#include <string>

namespace ec::fw {

class AnalyticsUploadManager {
public:
    static void Start(const std::filesystem::path& dataDir, const std::string& endpointOverride);
    // Sends what it can within the settings' exit bound; the rest stays queued.
    static void Stop();
    static bool IsUploadOn();
    static void SetUploadOn(bool on);
};

}  // namespace ec::fw
