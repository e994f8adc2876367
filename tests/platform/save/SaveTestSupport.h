// Helpers for the save-store tests: a temporary folder removed afterwards,
// and the error lines logged while a test runs (taken from the trace).
// Compiled once, in SaveTestSupport.cpp (the tests' support library).
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace ec::testing_support {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path path;
};

// Turns trace capture on for the test and lists the error lines logged since.
class ErrorLog {
public:
    ErrorLog();
    ~ErrorLog();
    std::vector<std::string> Errors() const;
    void Clear();
};

std::vector<std::string> FolderEntries(const std::filesystem::path& dir);

}  // namespace ec::testing_support
