/*
 * Simulates an SDK start that finishes some frames after it is asked for, and logs activations and
 * events as JSON lines. Init loads the settings once, makes a runner object when there is none and
 * starts a routine on it; the routine waits, marks the run's shared state initialized, logs that
 * and calls back. Activations and events are logged at once, whether or not initialization has
 * finished.
 */
#include "platform/analytics/FacebookSdk.h"

#include <cstdlib>
#include "engine/core/Routine.h"
#include "engine/core/RunState.h"
#include "engine/scene/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace ec::platform {
namespace {

// The SDK's own object, which runs the pending initialization.
class FacebookSdkRunner : public Component {
    EC_COMPONENT(FacebookSdkRunner)
};

struct FacebookState {
    bool initialized = false;
    FacebookSettings settings;
    bool settingsLoaded = false;
    Ref<FacebookSdkRunner> runner;
    ReportLog log{"Facebook", "facebook.jsonl"};
};
FacebookState& S() { return RunState::Get<FacebookState>(); }

void LoadSettings() {
    auto& s = S();
    if (s.settingsLoaded) return;
    // Set before the look-up, so a missing asset is not searched for again.
    s.settingsLoaded = true;
    if (Resources::Exists("Facebook/Settings"))
        if (auto loaded = Resources::Load<FacebookSettings>("Facebook/Settings")) s.settings = *loaded;
    // The variables come after the asset, whose copy replaces the whole settings struct and would
    // overwrite them.
    if (const char* id = std::getenv("EAR_CLINIC_FACEBOOK_APP_ID"); id && *id) s.settings.appId = id;
    if (const char* t = std::getenv("EAR_CLINIC_FACEBOOK_CLIENT_TOKEN"); t && *t) s.settings.clientToken = t;
}

// Parameters are taken by value because the routine outlives the call to Init. With 3 frames the
// loop suspends three times before completing; with 0 it does not wait.
Routine CompleteInit(int frames, std::function<void()> done) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    // Set before the callback runs, so IsInitialized() is already true inside it.
    S().initialized = true;
    nlohmann::ordered_json line;
    line["op"] = "init";
    S().log.Append(line);
    if (done) done();
}

}  // namespace

void FacebookSettings::Read(Fields& f) {
    f("appId", appId);
    f("clientToken", clientToken);
    f("initFrames", initFrames, 0, 600);  // ten seconds at most
}

bool FacebookSdk::IsInitialized() { return S().initialized; }
bool FacebookSdk::HasCredentials() {
    LoadSettings();
    return !S().settings.appId.empty() && !S().settings.clientToken.empty();
}
const ReportLog& FacebookSdk::Reports() { return S().log; }

void FacebookSdk::Init(std::function<void()> onInitComplete) {
    LoadSettings();
    auto& s = S();
    if (!s.runner) {
        GameObject& obj = GameObject::Create("Facebook SDK");
        GameObject::DontDestroyOnLoad(obj);
        s.runner = RefTo(&obj.AddComponent<FacebookSdkRunner>());
    }
    s.runner->StartRoutine(CompleteInit(s.settings.initFrames, std::move(onInitComplete)));
}

void FacebookSdk::ActivateApp() {
    nlohmann::ordered_json line;
    line["op"] = "activateApp";
    S().log.Append(line);
}

void FacebookSdk::LogAppEvent(std::string_view name, std::optional<float> valueToSum, const AnalyticsParams& params) {
    nlohmann::ordered_json line;
    line["name"] = name;
    // An absent value leaves the field out, while a given 0 is still written.
    if (valueToSum) line["valueToSum"] = *valueToSum;
    line["params"] = params.ToJson();
    S().log.Append(line);
}

}  // namespace ec::platform
