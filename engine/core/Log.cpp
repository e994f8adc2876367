/*
 * Sends each message to stderr, to a log file once one is open, and to the trace. Write is the
 * single way in: it escapes the text, counts it by level, logs it through spdlog and then traces
 * it. The logger, its file sink and the counts live in one State, made on first use. The stderr
 * sink is the logger's first and the file sink comes after it, an order SetStderrLevel relies on.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include "engine/core/Trace.h"

namespace ec::log {
namespace {

// The log file, appended to with one write per line and opened close-on-exec,
// so that a program the game starts (a store link) never inherits it; a
// symlink in its place is not followed.
class FileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit FileSink(const std::filesystem::path& file)
        : fd_(::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644)) {
        // Throwing here means the destructor does not run for a failed open; OpenFile catches the
        // error and reports it.
        if (fd_ < 0) throw std::system_error(errno, std::generic_category());
    }
    ~FileSink() override { ::close(fd_); }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t line;
        formatter_->format(msg, line);
        const char* p = line.data();
        std::size_t left = line.size();
        // write() may take only part of the line, so the rest is sent again from where it stopped.
        while (left > 0) {
            const ssize_t n = ::write(fd_, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;  // a full disk: the line goes to stderr and the trace only
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    // Nothing to do: sink_it_ hands each line to the system without a buffer of its own.
    void flush_() override {}

private:
    int fd_;
};
struct State {
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::sink> fileSink;
    std::array<int, 4> counts{};
    State() {
        auto err = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        err->set_level(spdlog::level::warn);  // info lines go to the log file only
        logger = std::make_shared<spdlog::logger>("ear-clinic", err);
        // Lets everything through to the sinks, which filter for themselves; at spdlog's default
        // level, debug lines would not reach the file.
        logger->set_level(spdlog::level::debug);
        // Reaches only the sinks attached now, so OpenFile gives the file sink its own pattern.
        logger->set_pattern("[%l] %v");
        logger->flush_on(spdlog::level::debug);
    }
};
State& S() {
    static State s;
    return s;
}
spdlog::level::level_enum ToSpd(Level l) {
    switch (l) {
        case Level::Debug: return spdlog::level::debug;
        case Level::Info: return spdlog::level::info;
        case Level::Warn: return spdlog::level::warn;
        case Level::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}
const char* Name(Level l) {
    switch (l) {
        case Level::Debug: return "debug";
        case Level::Info: return "info";
        case Level::Warn: return "warning";
        case Level::Error: return "error";
    }
    return "info";
}
// The length of the UTF-8 sequence at the start of `s` and its code point, or 0 when it is not one.
std::size_t Decode(std::string_view s, char32_t& cp) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    // The lead byte's high bits give the length. E2 82 AC is three bytes: 0x2, then 0x82, then
    // 0x20AC as each following byte adds six bits. `s` must not be empty.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || n > s.size()) return 0;
    cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // `kLeast` holds the smallest code point that needs `n` bytes. C0 AF decodes to 0x2F, below
    // 0x80, and is refused as overlong.
    if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;  // overlong, surrogate
    return n;
}

bool Hidden(char32_t cp) {
    if (cp == '\n' || cp == '\t') return false;
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x061C || cp == 0x200E || cp == 0x200F ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}
}  // namespace

std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        char32_t cp = 0;
        const std::size_t n = Decode(text, cp);
        if (n == 0) {
            out += fmt::format("\\x{:02X}", static_cast<unsigned char>(text[0]));
            // Skips just the one bad byte, so that valid text right after it is kept.
            text.remove_prefix(1);
            continue;
        }
        if (Hidden(cp)) out += fmt::format("\\u{{{:04X}}}", static_cast<std::uint32_t>(cp));
        else out.append(text.substr(0, n));
        text.remove_prefix(n);
    }
    return out;
}

void OpenFile(const std::filesystem::path& file) {
    auto& s = S();
    try {
        // Opened before the old sink is removed, so a failed open leaves the previous log file in
        // use.
        auto sink = std::make_shared<FileSink>(file);
        sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        auto& sinks = s.logger->sinks();
        // Without this, each line would go to both the old and the new file.
        if (s.fileSink) std::erase(sinks, s.fileSink);
        s.fileSink = sink;
        sinks.push_back(sink);
    } catch (const std::exception& e) {
        Write(Level::Error, fmt::format("cannot open log file {}: {}", file.string(), e.what()));
    }
}

void SetStderrLevel(Level level) { S().logger->sinks().front()->set_level(ToSpd(level)); }

void Write(Level level, std::string_view raw) {
    auto& s = S();
    const std::string message = Escaped(raw);
    // The level's value is the index, so `counts` needs a slot for every Level.
    s.counts[static_cast<int>(level)]++;
    // The message is passed as an argument, not as the format, so braces in it are printed as they
    // are.
    s.logger->log(ToSpd(level), "{}", message);
    // Debug lines are counted and logged but kept out of the trace.
    if (level != Level::Debug && trace::Enabled())
        trace::Write("log", {{"level", Name(level)}, {"message", message}});
}

int Count(Level level) { return S().counts[static_cast<int>(level)]; }
void ResetCounts() { S().counts = {}; }

}  // namespace ec::log
