/*
 * Turns a report line into one line of JSON with the same ten fields for each row. ReportRow picks
 * the name and parameters out of the line and numbers the row from its context; DropReportRow
 * builds the uploader's own row, and both finish in Row().
 */
#include "platform/upload/UploadRow.h"

#include <chrono>
#include "platform/upload/UploadPump.h"
#include "platform/upload/UploadQueue.h"

#ifndef EC_GAME_VERSION
#define EC_GAME_VERSION "0.0.0"
#endif

namespace ec::platform {
namespace {
nlohmann::ordered_json Row(const std::string& installId, std::uint32_t session, std::uint32_t seq, std::string_view service,
                           std::string_view name, const nlohmann::ordered_json& params) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    nlohmann::ordered_json row;
    // Made once, before the row is queued, so a row sent again carries the same id.
    row["event_id"] = RandomId();
    row["install_id"] = installId;
    row["session"] = session;
    row["seq"] = seq;
    row["event_time"] = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    row["version"] = GameVersion();
    row["platform"] = PlatformName();
    row["service"] = service;
    row["name"] = name;
    // Dumped here and again with the row, so the table receives the parameters as a string and not
    // as nested JSON.
    row["params"] = params.dump();
    return row;
}
}  // namespace

std::string_view GameVersion() { return EC_GAME_VERSION; }

std::string_view PlatformName() {
#if defined(__EMSCRIPTEN__)
    return "web";
#elif defined(__linux__)
    return "linux";
#else
    return "desktop";
#endif
}

// A string "name" wins over "op". For example {"op":"open","door":3} becomes name "open" with
// params {"door":3}.
std::string ReportRow(RowContext& context, std::string_view service, const nlohmann::ordered_json& line) {
    if (!line.is_object()) return {};
    std::string name;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    if (auto n = line.find("name"); n != line.end() && n->is_string()) {
        name = n->get<std::string>();
        if (auto p = line.find("params"); p != line.end()) params = *p;
    } else if (auto op = line.find("op"); op != line.end() && op->is_string()) {
        name = op->get<std::string>();
        if (name == "flush") return {};
        for (auto it = line.begin(); it != line.end(); ++it)
            if (it.key() != "op") params[it.key()] = it.value();
    } else {
        return {};
    }
    // Numbered only after the early returns, so a skipped line leaves no gap in seq; the first row
    // gets 1.
    return Row(context.installId, context.session, ++context.seq, service, name, params).dump();
}

std::string DropReportRow(const std::string& installId, std::uint32_t session, std::uint64_t count) {
    nlohmann::ordered_json params;
    params["count"] = count;
    // Sequence 0 marks a row outside the session's numbering, which starts at 1.
    return Row(installId, session, 0, "Uploader", "events_dropped", params).dump();
}

}  // namespace ec::platform
