// Where an analytics SDK layer keeps what it was given: in memory for the run,
// and as JSON lines in a file of the data folder (analytics/<service>.jsonl),
// appended across runs. Every line also goes to the trace as kind "analytics".
// Credentials never pass through here.
#pragma once
#include <filesystem>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

namespace ec::platform {

class ReportLog {
public:
    // The folder for every service's file; empty: memory only.
    static void SetFolder(const std::filesystem::path& dataDir);

    explicit ReportLog(std::string service, std::string fileName) : service_(std::move(service)), fileName_(std::move(fileName)) {}
    // Appends one line ({"name":..,"params":{..}} or {"op":..}).
    void Append(const nlohmann::ordered_json& line);
    const std::vector<nlohmann::ordered_json>& Lines() const { return lines_; }
    std::filesystem::path File() const;

private:
    std::string service_;
    std::string fileName_;
    std::vector<nlohmann::ordered_json> lines_;
};

}  // namespace ec::platform
