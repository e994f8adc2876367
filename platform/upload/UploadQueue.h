// The device's queue of analytics rows waiting for the server: its own SQLite
// file (analytics/upload-queue.db in the data folder, never save.db, so that
// an upload that fails, stalls or is killed cannot touch a save). WAL, one
// transaction per call, so a killed process leaves every committed row and a
// file that opens. It also keeps the install id and the session count.
//
// Bounded: beyond `limit` rows the oldest are deleted and counted; the count
// waits in the file until ReportDrops() turns it into one report.
// A damaged file, or one of another layout, is moved aside and a fresh one
// made. Not thread-safe: one thread at a time. It does not log: failures
// come back as text.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace ec::platform {

class UploadQueue {
public:
    static constexpr const char* kFileName = "upload-queue.db";

    struct Row {
        std::int64_t id = 0;
        std::string body;  // one JSONEachRow line, without its newline
    };
    struct Opened {
        std::unique_ptr<UploadQueue> queue;  // null: no usable file
        std::string error;                   // to report, or empty
    };
    static Opened Open(const std::filesystem::path& file, std::size_t limit);

    ~UploadQueue();
    UploadQueue(const UploadQueue&) = delete;
    UploadQueue& operator=(const UploadQueue&) = delete;

    // Appends rows in order, then trims to the limit. False on failure.
    bool Append(const std::vector<std::string>& bodies);
    // The oldest rows, at most `maxRows` and (past the first) `maxBytes`.
    std::vector<Row> Peek(std::size_t maxRows, std::size_t maxBytes);
    // Deletes the rows of a delivered batch: ids first..last.
    bool Remove(std::int64_t first, std::int64_t last);
    bool Clear();
    std::size_t Count();
    std::size_t Bytes();
    // When rows were dropped since the last call: appends the row that
    // `report(count)` makes and resets the count, in one transaction.
    bool ReportDrops(const std::function<std::string(std::uint64_t)>& report);
    std::uint64_t Dropped();

    // Made once per file and kept; a fresh file gets a fresh id.
    const std::string& InstallId() const { return installId_; }
    // This run's number, counted up at each open.
    std::uint32_t Session() const { return session_; }
    const std::string& Error() const { return error_; }
    const std::filesystem::path& File() const { return file_; }

private:
    UploadQueue(std::filesystem::path file, std::size_t limit);
    bool Setup();
    bool Exec(const char* sql);
    bool Fail(const char* what);
    std::string Meta(const char* key);
    bool SetMeta(const char* key, const std::string& value);

    std::filesystem::path file_;
    std::size_t limit_;
    sqlite3* db_ = nullptr;
    std::string installId_;
    std::uint32_t session_ = 0;
    std::string error_;
};

// 32 hex digits from the system's random source (never the game's seeded one).
std::string RandomId();

}  // namespace ec::platform
