#include "platform/analytics/ReportLog.h"

#include <fstream>
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/core/Trace.h"

namespace ec::platform {
namespace {
struct ReportFolder {
    std::filesystem::path folder;
    bool reported = false;
};
ReportFolder& F() { return RunState::Get<ReportFolder>(); }
}  // namespace

void ReportLog::SetFolder(const std::filesystem::path& dataDir) {
    F().folder = dataDir.empty() ? std::filesystem::path{} : dataDir / "analytics";
    F().reported = false;
}

std::filesystem::path ReportLog::File() const { return F().folder.empty() ? std::filesystem::path{} : F().folder / fileName_; }

void ReportLog::Append(const nlohmann::ordered_json& line) {
    lines_.push_back(line);
    if (trace::Enabled()) {
        nlohmann::json t = nlohmann::json::parse(line.dump());
        t["service"] = service_;
        trace::Write("analytics", t);
    }
    const auto file = File();
    if (file.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::app);
    if (!out) {
        if (!F().reported) log::Error("cannot write analytics reports to {}", file.string());
        F().reported = true;
        return;
    }
    out << line.dump() << '\n';
}

}  // namespace ec::platform
