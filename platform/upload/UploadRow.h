// One analytics report as a row of the studio's table (docs/analytics.md):
// a JSONEachRow line. The report's name and parameters are kept whole, the
// parameters as JSON text, so a query sees exactly what the layer reported.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <nlohmann/json.hpp>

namespace ec::platform {

struct RowContext {
    std::string installId;
    std::uint32_t session = 0;
    std::uint32_t seq = 0;  // counted up per row of the session
};

// The game's version and platform as the rows carry them.
std::string_view GameVersion();
std::string_view PlatformName();

// The row of one line of a layer's report file, or empty for a line that is
// not sent ("flush"). A line {"op":..., more} becomes name = the op and
// params = the other fields.
std::string ReportRow(RowContext& context, std::string_view service, const nlohmann::ordered_json& line);

}  // namespace ec::platform
