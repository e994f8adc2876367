// Where an analytics SDK layer keeps what it was given: JSON lines in a file of
// the data folder (analytics/<service>.jsonl), appended across runs, and every
// line in the trace as kind "analytics". Nothing is kept in memory. A file
// that would pass kRotateBytes is renamed to "<file>.1" (replacing an older
// one) and started anew. Each line is one write: a failed write (a full disk)
// is taken back, so the file holds whole lines only, and is reported once per
// run; an unfinished last line left by an earlier run is dropped before the
// first append. The file is opened close-on-exec. Credentials never pass
// through here. With an analytics endpoint configured every line is also
// handed to the Uploader (platform/upload), which sends it to the studio.
#pragma once
#include <sys/types.h>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

namespace ec::platform {

class ReportLog {
public:
    // The folder for every service's file; empty: memory only.
    static void SetFolder(const std::filesystem::path& dataDir);

    // A run that saves nothing (one opened at a chosen start level) reports nothing either: from now on every line is dropped, before
    // the trace, the file and the upload. Until the next SetFolder.
    static void ReportNothing();

    static constexpr std::size_t kRotateBytes = 1024 * 1024;

    explicit ReportLog(std::string service, std::string fileName) : service_(std::move(service)), fileName_(std::move(fileName)) {}
    ~ReportLog();
    ReportLog(const ReportLog&) = delete;
    ReportLog& operator=(const ReportLog&) = delete;
    // Appends one line ({"name":..,"params":{..}} or {"op":..}).
    void Append(const nlohmann::ordered_json& line);
    std::filesystem::path File() const;

private:
    void WriteLine(const nlohmann::ordered_json& line);
    bool OpenFile(const std::filesystem::path& file);
    void CloseFile();
    void Rotate(const std::filesystem::path& file);
    void Fail(const std::filesystem::path& file, int error);

    std::string service_;
    std::string fileName_;
    int fd_ = -1;
    std::filesystem::path openFile_;
    off_t size_ = 0;
};

}  // namespace ec::platform
