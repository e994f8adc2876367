// Helpers for the save-store tests: a temporary folder removed afterwards,
// and the error lines logged while a test runs (taken from the trace).
#pragma once
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/Trace.h"

namespace ec::testing_support {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ec-save-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path path;
};

// Turns trace capture on for the test and lists the error lines logged since.
class ErrorLog {
public:
    ErrorLog() {
        trace::Capture(true);
        trace::ClearCaptured();
    }
    ~ErrorLog() {
        trace::ClearCaptured();
        trace::Capture(false);
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> lines;
        for (const auto& line : trace::Captured())
            if (line.value("kind", "") == "log" && line.value("level", "") == "error") lines.push_back(line.value("message", ""));
        return lines;
    }
    void Clear() { trace::ClearCaptured(); }
};

inline std::vector<std::string> FolderEntries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace ec::testing_support
