/*
 * Decides when queued rows are sent, in what batches, and what follows each answer; it does no
 * sending itself. Accept puts rows into the queue, Due hands out a batch once a limit is reached,
 * and the caller passes the result of sending it to Answered, which removes the rows or starts a
 * back-off. NextTry tells how long the caller may sleep. The count, byte total and oldest time
 * kept here mirror the queue, so Recount follows changes to it.
 */
#include "platform/upload/UploadPump.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include "platform/upload/UploadRow.h"

namespace ec::platform {

UploadPump::UploadPump(UploadSettings settings, std::unique_ptr<UploadQueue> queue)
    : settings_(std::move(settings)), queue_(std::move(queue)) {
    Recount();
    // Rows an earlier run left are overdue: they go with the first try.
    if (count_ > 0) {
        oldest_ = Clock::time_point{};
        drain_ = true;
    }
}

// Clears the age of an empty queue but never sets one: only the caller knows whether the remaining
// rows keep their old start time or get a new one.
void UploadPump::Recount() {
    count_ = queue_->Count();
    bytes_ = queue_->Bytes();
    if (count_ == 0) oldest_.reset();
}

void UploadPump::Accept(const std::vector<std::string>& rows, std::vector<std::string>& notes) {
    if (rows.empty()) return;
    const bool wasEmpty = count_ == 0;
    if (!queue_->Append(rows)) {
        if (!reportedWriteError_)
            notes.push_back(fmt::format("analytics upload: cannot write to {} ({}); those reports stay in the local files only",
                                        queue_->File().string(), queue_->Error()));
        reportedWriteError_ = true;
        return;
    }
    Recount();
    // Only rows entering an empty queue start the clock; later ones do not push the deadline back.
    if (wasEmpty && count_ > 0) oldest_ = Clock::now();
    if (!reportedDrop_ && queue_->Dropped() > 0) {
        notes.push_back(fmt::format("analytics upload: the queue is full ({} events); the oldest are dropped and their count is reported",
                                    settings_.queueLimit));
        reportedDrop_ = true;
    }
}

// The back-off is left as it is, so rows accepted afterwards still wait for retryAt_.
void UploadPump::Clear(std::vector<std::string>& notes) {
    if (!queue_->Clear()) notes.push_back(fmt::format("analytics upload: cannot empty {} ({})", queue_->File().string(), queue_->Error()));
    Recount();
    drain_ = false;
}

std::optional<UploadPump::Batch> UploadPump::Due(Clock::time_point now, bool ending, std::vector<std::string>&,
                                                 std::size_t maxBytes) {
    // A running back-off holds even when ending is set.
    if (count_ == 0 || now < retryAt_) return std::nullopt;
    const bool old = oldest_ && now - *oldest_ >= std::chrono::duration<double>(settings_.batchSeconds);
    const std::size_t batchBytes = static_cast<std::size_t>(settings_.batchKiB) * 1024;
    if (maxBytes == 0) maxBytes = batchBytes;
    const bool due = ending || drain_ || old || count_ >= static_cast<std::size_t>(settings_.batchEvents) || bytes_ >= batchBytes;
    if (!due) return std::nullopt;
    // Done before Peek, so the batch is read from the queue as the drop report leaves it.
    if (queue_->Dropped() > 0) {
        queue_->ReportDrops([this](std::uint64_t n) { return DropReportRow(queue_->InstallId(), queue_->Session(), n); });
        Recount();
    }
    const auto rows = queue_->Peek(static_cast<std::size_t>(settings_.batchEvents), maxBytes);
    if (rows.empty()) {
        Recount();
        return std::nullopt;
    }
    // The rows stay queued while the batch is under way; the first and last id are what Answered
    // needs to remove them.
    Batch b;
    b.first = rows.front().id;
    b.last = rows.back().id;
    b.rows = rows.size();
    for (const auto& r : rows) b.body.append(r.body).push_back('\n');
    return b;
}

// Doubles per failure, counted from 1, up to the cap; unit lies in 0 to 1. With a 10 s start and a
// 300 s cap, the third failure gives 40, so a wait of 20 to 40 s; the sixth gives 320, capped to
// 300, so 150 to 300 s. Limiting the exponent to 30 keeps the power bounded in a long streak.
double UploadPump::BackOffSeconds(const UploadSettings& s, int failures, double unit) {
    const double exp = s.retrySeconds * std::pow(2.0, std::min(failures - 1, 30));
    const double capped = std::min(exp, s.retryCapSeconds);
    // "Equal jitter": half fixed, half random, so a fleet that failed
    // together does not come back together.
    return capped * (0.5 + 0.5 * unit);
}

void UploadPump::Answered(const Batch& batch, bool accepted, const std::string& error, Clock::time_point now,
                          std::vector<std::string>& notes) {
    if (accepted) {
        if (!queue_->Remove(batch.first, batch.last))
            notes.push_back(fmt::format("analytics upload: cannot delete sent rows from {} ({}); they may be sent again, harmlessly",
                                        queue_->File().string(), queue_->Error()));
        delivered_ += batch.rows;
        if (failures_ > 0) notes.push_back(fmt::format("analytics upload: delivered again after {} failed tries", failures_));
        failures_ = 0;
        retryAt_ = {};
        // Must be read before Recount, while count_ still includes the rows just sent. With
        // batchEvents at 500, 120 sent rows and 20 that came meanwhile are not full, so the 20
        // start a fresh wait; 700 are, so the other 200 keep their old age.
        const bool wasFull = count_ >= static_cast<std::size_t>(settings_.batchEvents);
        Recount();
        // What is left goes on after a full batch or a "send now"; else it
        // waits for its own count, bytes or age.
        if (!drain_ && !wasFull && count_ > 0) oldest_ = now;
        // Stays set until nothing is left, so a backlog goes out batch after batch.
        if (count_ == 0) drain_ = false;
        return;
    }
    ++failures_;
    ++failuresTotal_;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double wait = BackOffSeconds(settings_, failures_, unit(jitter_));
    retryAt_ = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait));
    drain_ = true;  // the next try sends what is queued, whatever its size
    // One line per streak of failures.
    if (failures_ == 1)
        notes.push_back(fmt::format("analytics upload failed ({}); {} events stay queued, trying again with back-off", error, count_));
}

// The back-off comes first, as in Due, then draining, then age. The time returned may already have
// passed, meaning at once. Count and byte limits are not considered here; Due checks those.
std::optional<UploadPump::Clock::time_point> UploadPump::NextTry() const {
    if (count_ == 0) return std::nullopt;
    if (retryAt_ != Clock::time_point{} && Clock::now() < retryAt_) return retryAt_;
    if (drain_ || !oldest_) return Clock::now();
    return *oldest_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(settings_.batchSeconds));
}

}  // namespace ec::platform
