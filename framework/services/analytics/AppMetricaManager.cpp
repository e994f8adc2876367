/*
 * Turns level events from the bus into AppMetrica reports. Initialize places the AppMetrica
 * template object, if there is one, and registers the two handlers; each handler then builds its
 * parameters and passes them to the shared Report helper.
 */
#include "framework/services/analytics/AppMetricaManager.h"

#include "engine/scene/Resources.h"
#include "engine/scene/GameObject.h"
#include "framework/core/FenworkResourcesPaths.h"
#include "framework/core/PubSubManager.h"
#include "platform/analytics/AppMetricaSdk.h"

namespace ec::fw {
namespace {
// Flushes the buffer after each event, so a report does not wait there for later ones.
void Report(std::string_view name, const platform::AnalyticsParams& params) {
    platform::AppMetricaSdk::Instance().ReportEvent(name, params);
    platform::AppMetricaSdk::Instance().SendEventsBuffer();
}
}  // namespace

void AppMetricaManager::Initialize() {
    // The launch code does not check the template: a missing one was warned about.
    if (auto tmpl = Resources::LoadTemplate(FenworkResourcesPaths::AppMetricaTemplate)) GameObject::Instantiate(*tmpl);
    PubSubManager::RegisterListener<LevelStartEvent>(ParameterizedAction<LevelStartEvent>::From<&HandleLevelStart>());
    PubSubManager::RegisterListener<LevelCompleteEvent>(ParameterizedAction<LevelCompleteEvent>::From<&HandleLevelComplete>());
}

void AppMetricaManager::HandleLevelStart(LevelStartEvent data) {
    platform::AnalyticsParams p;
    p.Add("level", data.Level);
    Report("level_start", p);
}

void AppMetricaManager::HandleLevelComplete(LevelCompleteEvent data) {
    platform::AnalyticsParams p;
    // One event name covers both outcomes, so "result" is what separates a won level from a lost
    // one.
    p.Add("level", data.Level).Add("result", std::string(data.Success ? "win" : "lose"));
    Report("level_finish", p);
}

}  // namespace ec::fw
