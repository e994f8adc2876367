// Our layer for the AppMetrica analytics service. The "AppMetrica" template
// object carries the `AppMetrica` component; an instance of it activates the
// service with the template's settings and stays alive across scene loads.
// Reports wait in the events buffer until SendEventsBuffer() (or the end of
// the run) and are then written to analytics/appmetrica.jsonl; with an
// analytics endpoint, SendEventsBuffer() also sends the upload's queue at once.
// The API key is a credential: taken from the template or, when set, from the
// environment variable EAR_CLINIC_APPMETRICA_API_KEY; never logged or traced.
#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "engine/scene/Component.h"
#include "platform/analytics/AnalyticsReport.h"
#include "platform/analytics/ReportLog.h"

namespace ec::platform {

struct AppMetricaConfig {
    std::string apiKey;
    int sessionTimeoutSec = 10;
    bool locationTracking = false;
    bool exceptionsReporting = true;
    bool statisticsSending = true;
    bool logs = false;
};

class AppMetricaSdk {
public:
    // The SDK instance of the run, made on first use.
    static AppMetricaSdk& Instance();

    void Activate(const AppMetricaConfig& config);
    bool IsActivated() const { return activated_; }
    bool HasApiKey() const { return !config_.apiKey.empty(); }
    void ReportEvent(std::string_view name, const AnalyticsParams& params);
    void SendEventsBuffer();
    std::size_t Buffered() const { return buffer_.size(); }
    const ReportLog& Reports() const { return log_; }

    ~AppMetricaSdk();

private:
    AppMetricaConfig config_;
    bool activated_ = false;
    std::vector<nlohmann::ordered_json> buffer_;
    ReportLog log_{"AppMetrica", "appmetrica.jsonl"};
};

// The SDK's component, carried by the "AppMetrica" template.
class AppMetrica : public Component {
    EC_COMPONENT(AppMetrica)
public:
    void Read(Fields& f) override;
    void Awake() override;

    AppMetricaConfig config;
};

}  // namespace ec::platform
