// The flight recorder: with --trace FILE every line of FILE is one JSON object
// {"frame":..,"time":..,"kind":..,...}, written and flushed as it happens, so a
// killed run keeps its trace. Tests can capture lines in memory instead.
// Secrets must never be passed here.
#pragma once
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>
#include <nlohmann/json_fwd.hpp>

namespace ec::trace {

// Opens FILE for writing (truncates). Returns false with a log error on failure.
bool Open(const std::filesystem::path& file);
void Close();
// A line could not be written (full disk, /dev/full): one error line was
// logged, the file was closed and later lines go nowhere. The program then
// ends with exit code 1.
bool Failed();
// Keeps every line in memory as well (for tests).
void Capture(bool on);
const std::vector<nlohmann::json>& Captured();
void ClearCaptured();

namespace detail {
inline bool enabled = false;  // a file is open or capture is on
}
// True when a file is open or capture is on; callers skip building fields otherwise.
inline bool Enabled() { return detail::enabled; }

// Where frame and time come from (set by the engine at start of a run).
void SetClock(std::function<long long()> frame, std::function<double()> unscaledTime);

// Writes one line: `fields` gets frame, time and kind added first. A caller
// that builds fields includes <nlohmann/json.hpp>; this header only declares it.
void Write(std::string_view kind);
void Write(std::string_view kind, nlohmann::json fields);

}  // namespace ec::trace
