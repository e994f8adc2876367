#include "platform/analytics/ReportLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/core/Trace.h"
#include "platform/upload/Uploader.h"

namespace ec::platform {
namespace {
struct ReportFolder {
    std::filesystem::path folder;
    bool reported = false;  // one error line per run for every failed write
    bool silent = false;
};
ReportFolder& F() { return RunState::Get<ReportFolder>(); }

// The length of `fd`'s content up to and with its last newline: what is left
// of a file whose last line an earlier run could not finish.
off_t WholeLinesLength(int fd, off_t size) {
    char buffer[4096];
    for (off_t end = size; end > 0;) {
        const off_t begin = end > static_cast<off_t>(sizeof buffer) ? end - static_cast<off_t>(sizeof buffer) : 0;
        const ssize_t n = ::pread(fd, buffer, static_cast<std::size_t>(end - begin), begin);
        if (n <= 0) return size;  // unreadable: leave it
        for (ssize_t i = n - 1; i >= 0; --i)
            if (buffer[i] == '\n') return begin + i + 1;
        end = begin;
    }
    return 0;
}

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

void ReportLog::SetFolder(const std::filesystem::path& dataDir) {
    F().folder = dataDir.empty() ? std::filesystem::path{} : dataDir / "analytics";
    F().reported = false;
    F().silent = false;
}

void ReportLog::ReportNothing() { F().silent = true; }

ReportLog::~ReportLog() { CloseFile(); }

std::filesystem::path ReportLog::File() const { return F().folder.empty() ? std::filesystem::path{} : F().folder / fileName_; }

void ReportLog::CloseFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    openFile_.clear();
}

void ReportLog::Fail(const std::filesystem::path& file, int error) {
    if (!F().reported)
        log::Error("cannot write analytics reports to {}: {}", file.string(),
                   error == ELOOP ? "it is a symbolic link, which is not followed" : std::strerror(error));
    F().reported = true;
}

bool ReportLog::OpenFile(const std::filesystem::path& file) {
    CloseFile();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Close-on-exec: a program started from the game must not inherit it. A
    // symlink in its place is not followed: reports go to the trace only.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);  // read: its last line
    if (fd_ < 0) {
        Fail(file, errno);
        return false;
    }
    openFile_ = file;
    struct stat st {};
    size_ = ::fstat(fd_, &st) == 0 ? st.st_size : 0;
    // A run cut off mid-line (a full disk, a kill) left a partial last line:
    // it was never a report, and the next line must not be glued onto it.
    if (size_ > 0 && S_ISREG(st.st_mode)) {
        const off_t whole = WholeLinesLength(fd_, size_);
        if (whole < size_ && ::ftruncate(fd_, whole) == 0) {
            log::Warn("analytics: dropped an unfinished last line of {} ({} bytes)", file.string(), size_ - whole);
            size_ = whole;
        }
    }
    return true;
}

void ReportLog::Rotate(const std::filesystem::path& file) {
    CloseFile();
    std::error_code ec;
    std::filesystem::rename(file, file.string() + ".1", ec);  // replaces the older generation
    OpenFile(file);
}

void ReportLog::Append(const nlohmann::ordered_json& line) {
    if (F().silent) return;
    if (trace::Enabled()) {
        nlohmann::json t = nlohmann::json::parse(line.dump());
        t["service"] = service_;
        trace::Write("analytics", t);
    }
    WriteLine(line);
    // After the local file: a row the studio gets is always in the file too.
    Uploader::Report(service_, line);
}

void ReportLog::WriteLine(const nlohmann::ordered_json& line) {
    const auto file = File();
    if (file.empty()) {
        CloseFile();
        return;
    }
    if (file != openFile_ && !OpenFile(file)) return;
    const std::string text = line.dump() + '\n';
    if (size_ > 0 && size_ + static_cast<off_t>(text.size()) > static_cast<off_t>(kRotateBytes)) {
        Rotate(file);
        if (fd_ < 0) return;
    }
    if (!WriteAll(fd_, text)) {
        const int error = errno;
        // Whole lines or nothing: take back what part of this one got through.
        if (::ftruncate(fd_, size_) != 0) {
            CloseFile();  // the next append looks at the file's end again
        }
        Fail(file, error);
        return;
    }
    size_ += static_cast<off_t>(text.size());
}

}  // namespace ec::platform
