// Our layer for the Facebook app-events service. Init() completes
// asynchronously, a few frames later, through its callback. App activations
// and app events are written to analytics/facebook.jsonl.
// The app id and client token are credentials: read from the settings asset
// "Facebook/Settings" or, when set, from EAR_CLINIC_FACEBOOK_APP_ID and
// EAR_CLINIC_FACEBOOK_CLIENT_TOKEN; never logged or traced.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include "platform/analytics/AnalyticsReport.h"
#include "platform/analytics/ReportLog.h"

namespace ec {
class Fields;
}

namespace ec::platform {

struct FacebookSettings {
    std::string appId;
    std::string clientToken;
    int initFrames = 3;  // frames until an initialization completes
    void Read(Fields& f);
};

class FacebookSdk {
public:
    static bool IsInitialized();
    static void Init(std::function<void()> onInitComplete);
    static void ActivateApp();
    static void LogAppEvent(std::string_view name, std::optional<float> valueToSum, const AnalyticsParams& params);
    static bool HasCredentials();
    static const ReportLog& Reports();
};

}  // namespace ec::platform
