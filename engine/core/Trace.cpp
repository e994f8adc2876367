#include "engine/core/Trace.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include "engine/core/Log.h"

namespace ec::trace {
namespace {
struct State {
    std::FILE* file = nullptr;
    std::filesystem::path path;
    bool failed = false;  // a line could not be written: the file was given up
    bool capture = false;
    std::vector<nlohmann::json> captured;
    std::function<long long()> frame;
    std::function<double()> time;
    bool writing = false;  // a log line raised while writing must not recurse
};
State& S() {
    static State s;
    return s;
}
}  // namespace

bool Open(const std::filesystem::path& file) {
    Close();
    S().failed = false;
    S().path = file;
    // Close-on-exec: a program started from the game (a store link) must not inherit it.
    S().file = std::fopen(file.c_str(), "we");
    detail::enabled = S().file || S().capture;
    if (!S().file) {
        log::Error("cannot open trace file {}", file.string());
        return false;
    }
    return true;
}

void Close() {
    if (S().file) std::fclose(S().file);
    S().file = nullptr;
    detail::enabled = S().capture;
}

bool Failed() { return S().failed; }

void Capture(bool on) {
    S().capture = on;
    detail::enabled = S().file || S().capture;
}
const std::vector<nlohmann::json>& Captured() { return S().captured; }
void ClearCaptured() { S().captured.clear(); }

void SetClock(std::function<long long()> frame, std::function<double()> unscaledTime) {
    S().frame = std::move(frame);
    S().time = std::move(unscaledTime);
}

void Write(std::string_view kind) { Write(kind, nlohmann::json::object()); }

void Write(std::string_view kind, nlohmann::json fields) {
    auto& s = S();
    if (!Enabled() || s.writing) return;
    s.writing = true;
    nlohmann::json line = nlohmann::json::object();
    line["frame"] = s.frame ? s.frame() : 0;
    // Microseconds are plenty, and keep 1/60 s sums readable.
    line["time"] = s.time ? std::round(s.time() * 1e6) / 1e6 : 0.0;
    line["kind"] = kind;
    if (fields.is_object())
        for (auto& [k, v] : fields.items()) line[k] = std::move(v);
    if (s.file) {
        std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        text += '\n';
        if (std::fwrite(text.data(), 1, text.size(), s.file) != text.size() || std::fflush(s.file) != 0) {
            // A full disk, /dev/full, a closed pipe: one error, and the run
            // goes on without a trace (it ends with exit code 1).
            const int error = errno;
            std::fclose(s.file);
            s.file = nullptr;
            s.failed = true;
            detail::enabled = s.capture;
            log::Error("cannot write the trace file {}: {}; the trace stops here", s.path.string(), std::strerror(error));
        }
    }
    if (s.capture) s.captured.push_back(std::move(line));
    s.writing = false;
}

}  // namespace ec::trace
