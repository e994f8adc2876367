#include "platform/analytics/AnalyticsReport.h"

namespace ec::platform {

nlohmann::ordered_json AnalyticsParams::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [k, v] : entries_) std::visit([&j, &k](const auto& x) { j[k] = x; }, v);
    return j;
}

}  // namespace ec::platform
