#include "platform/analytics/AnalyticsReport.h"

namespace ec::platform {

nlohmann::ordered_json AnalyticsParams::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // Not a structured binding: clang 14 (the fuzz build) cannot capture one.
    for (const auto& entry : entries_) std::visit([&j, &entry](const auto& x) { j[entry.first] = x; }, entry.second);
    return j;
}

}  // namespace ec::platform
