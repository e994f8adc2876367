#include "tests/platform/save/SaveTestSupport.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include "engine/core/Trace.h"

namespace ec::testing_support {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ec-save-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

ErrorLog::ErrorLog() {
    trace::Capture(true);
    trace::ClearCaptured();
}

ErrorLog::~ErrorLog() {
    trace::ClearCaptured();
    trace::Capture(false);
}

std::vector<std::string> ErrorLog::Errors() const {
    std::vector<std::string> lines;
    for (const auto& line : trace::Captured())
        if (line.value("kind", "") == "log" && line.value("level", "") == "error") lines.push_back(line.value("message", ""));
    return lines;
}

void ErrorLog::Clear() { trace::ClearCaptured(); }

std::vector<std::string> FolderEntries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace ec::testing_support
