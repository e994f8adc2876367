/*
 * Builds a JSON object from the parameters in insertion order; a repeated key keeps its first
 * place and its last value.
 */
#include "platform/analytics/AnalyticsReport.h"

namespace ec::platform {

nlohmann::ordered_json AnalyticsParams::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& entry : entries_) std::visit([&j, &k = entry.first](const auto& x) { j[k] = x; }, entry.second);
    return j;
}

}  // namespace ec::platform
