/*
 * Writes an SDK activation and its events as JSON lines to one log per run. The component's Awake
 * passes its settings to the run's shared instance; events then collect in a buffer that a flush,
 * or the instance's destruction, empties into the log in reporting order. Activation and flush
 * lines go straight to the log, so an activation line can precede events reported before it.
 */
#include "platform/analytics/AppMetricaSdk.h"

#include <cstdlib>
#include "engine/core/RunState.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "platform/upload/Uploader.h"

namespace ec::platform {
namespace {
struct AppMetricaHolder {
    AppMetricaSdk sdk;
    bool componentAlive = false;
};
AppMetricaHolder& H() { return RunState::Get<AppMetricaHolder>(); }
}  // namespace

AppMetricaSdk& AppMetricaSdk::Instance() { return H().sdk; }

void AppMetricaSdk::Activate(const AppMetricaConfig& config) {
    // The first activation wins: a later call changes no setting and logs nothing.
    if (activated_) return;
    config_ = config;
    activated_ = true;
    nlohmann::ordered_json line;
    line["op"] = "activate";
    line["sessionTimeoutSec"] = config.sessionTimeoutSec;
    line["statisticsSending"] = config.statisticsSending;
    log_.Append(line);
}

void AppMetricaSdk::ReportEvent(std::string_view name, const AnalyticsParams& params) {
    nlohmann::ordered_json line;
    line["name"] = name;
    line["params"] = params.ToJson();
    buffer_.push_back(std::move(line));
}

void AppMetricaSdk::SendEventsBuffer() {
    for (auto& line : buffer_) log_.Append(line);
    buffer_.clear();
    nlohmann::ordered_json flush;
    flush["op"] = "flush";
    // Written after the events and even when none waited: three buffered events give four lines.
    log_.Append(flush);
    Uploader::SendNow();
}

AppMetricaSdk::~AppMetricaSdk() {
    // What is still buffered leaves with the end of the run.
    for (auto& line : buffer_) log_.Append(line);
}

void AppMetrica::Read(Fields& f) {
    f("apiKey", config.apiKey);
    f("sessionTimeoutSec", config.sessionTimeoutSec);
    f("locationTracking", config.locationTracking);
    f("exceptionsReporting", config.exceptionsReporting);
    f("statisticsSending", config.statisticsSending);
    f("logs", config.logs);
}

void AppMetrica::Awake() {
    if (H().componentAlive) {
        GameObject::Destroy(GetGameObject());  // one SDK object per run
        return;
    }
    H().componentAlive = true;
    // An unset or empty variable keeps the template's key. This must precede Activate, which
    // copies the config.
    if (const char* key = std::getenv("EAR_CLINIC_APPMETRICA_API_KEY"); key && *key) config.apiKey = key;
    GameObject::DontDestroyOnLoad(GetGameObject());
    AppMetricaSdk::Instance().Activate(config);
}

EC_REGISTER_COMPONENT(AppMetrica);

}  // namespace ec::platform
