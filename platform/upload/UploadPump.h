// The uploader's decisions, apart from how a batch travels: when a batch is
// due (count, bytes, age, a "send now", the end of a run), which rows it
// holds, what an answer does to the queue, and when to try again after a
// failure (exponential back-off with jitter, capped). Owns the queue file.
// One thread at a time: the desktop's worker, or a page's main thread.
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>
#include "platform/upload/UploadQueue.h"
#include "platform/upload/UploadSettings.h"

namespace ec::platform {

class UploadPump {
public:
    using Clock = std::chrono::steady_clock;

    struct Batch {
        std::int64_t first = 0;
        std::int64_t last = 0;
        std::size_t rows = 0;
        std::string body;  // JSONEachRow lines
    };

    UploadPump(UploadSettings settings, std::unique_ptr<UploadQueue> queue);

    // Rows the main thread handed over, into the file. Lines for the log
    // (a failure, the first drop of a run) go to `notes`.
    void Accept(const std::vector<std::string>& rows, std::vector<std::string>& notes);
    void Clear(std::vector<std::string>& notes);
    void RequestSendNow() { drain_ = true; }

    // The batch to send now, if one is due. `ending`: the run ends, send
    // whatever is queued (outside a back-off). `maxBytes` 0: the settings'.
    std::optional<Batch> Due(Clock::time_point now, bool ending, std::vector<std::string>& notes, std::size_t maxBytes = 0);
    void Answered(const Batch& batch, bool accepted, const std::string& error, Clock::time_point now,
                  std::vector<std::string>& notes);
    // When Due() may next have something: a back-off's end or an age limit.
    std::optional<Clock::time_point> NextTry() const;
    bool InBackOff(Clock::time_point now) const { return now < retryAt_; }
    std::size_t Queued() const { return count_; }
    std::uint64_t Delivered() const { return delivered_; }
    std::uint64_t Failures() const { return failuresTotal_; }
    UploadQueue& Queue() { return *queue_; }

    // The back-off before try number `failures` + 1, jitter `unit` in [0, 1).
    static double BackOffSeconds(const UploadSettings& s, int failures, double unit);

private:
    void Recount();

    UploadSettings settings_;
    std::unique_ptr<UploadQueue> queue_;
    std::size_t count_ = 0;
    std::size_t bytes_ = 0;
    std::optional<Clock::time_point> oldest_;  // when the queue last became non-empty
    bool drain_ = false;                       // send batch after batch until empty
    int failures_ = 0;                         // in a row
    std::uint64_t failuresTotal_ = 0;
    std::uint64_t delivered_ = 0;
    Clock::time_point retryAt_{};
    bool reportedDrop_ = false;
    bool reportedWriteError_ = false;
    std::mt19937 jitter_{std::random_device{}()};
};

// The row of the drop report: how many of the oldest events a full queue dropped.
std::string DropReportRow(const std::string& installId, std::uint32_t session, std::uint64_t count);

}  // namespace ec::platform
