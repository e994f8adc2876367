/*
 * Reads a whole regular file into a string under a size limit. ReadDataFile opens the path first
 * and then asks the open descriptor for type and size, so the checks and the reads concern the
 * same file even if the path is replaced meanwhile. Failures fill `error` with a phrase, and Fd
 * closes the descriptor on every way out.
 */
#include "engine/core/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fmt/format.h>

namespace ec {
namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::string SizeText(std::uintmax_t bytes) {
    // Only exact multiples are shortened: 16777216 gives "16 MiB", 1048577 gives "1048577 bytes".
    if (bytes % (std::uintmax_t{1} << 20) == 0) return fmt::format("{} MiB", bytes >> 20);
    return fmt::format("{} bytes", bytes);
}

std::optional<std::string> ReadDataFile(const std::filesystem::path& file, std::uintmax_t maxBytes, DataFileError& error) {
    error = {};
    const std::string& name = file.native();
    // open() stops at the first NUL, so such a path would name another file than the one asked
    // for.
    if (name.find('\0') != std::string::npos) {
        error.why = "cannot be read: its path holds a NUL character";
        return std::nullopt;
    }
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    Fd f{::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (f.fd < 0) {
        const int e = errno;
        error.missing = e == ENOENT;
        error.why = error.missing ? "is missing" : fmt::format("cannot be read: {}", std::strerror(e));
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) {
        error.why = fmt::format("cannot be read: {}", std::strerror(errno));
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        error.why = fmt::format("cannot be read: it is {}, not a file", KindOf(st.st_mode));
        return std::nullopt;
    }
    const auto tooLarge = [&] {
        error.why = fmt::format("is larger than {}, the limit of a data file", SizeText(maxBytes));
        return std::nullopt;
    };
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge();
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    // On past the size seen, in case the file grew since, but never past the limit.
    for (;;) {
        // A full buffer must grow before the next read, since a read of zero bytes returns 0 and
        // would pass for the end of the file. A 100-byte file fills its buffer, grows it, reads 0
        // and is cut back to 100.
        if (got == text.size()) {
            if (got > maxBytes) return tooLarge();
            // The one byte past the limit lets a file that is too large show itself; a file of
            // exactly `maxBytes` still passes.
            text.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(maxBytes + 1, std::max<std::size_t>(got * 2, 4096))));
        }
        const ssize_t n = ::read(f.fd, text.data() + got, text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            error.why = fmt::format("cannot be read: {}", std::strerror(errno));
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) return tooLarge();
    text.resize(got);
    return text;
}

}  // namespace ec
