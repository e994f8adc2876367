// The engine's error log: spdlog to stderr and, once the data folder is known,
// to a log file there. Every line also goes to the trace as kind "log".
// Game code writes through these functions only; it never touches spdlog.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <fmt/format.h>

namespace ec::log {

enum class Level { Debug, Info, Warn, Error };

// Adds a log file sink; safe to call more than once (the last file wins).
void OpenFile(const std::filesystem::path& file);
void SetStderrLevel(Level level);
void Write(Level level, std::string_view message);

// The text with what a terminal would act on or show wrongly written as
// escapes: control characters (not newline or tab) as \u{..}, bidirectional
// controls likewise, bytes that are not UTF-8 as \x... Every line is written so.
std::string Escaped(std::string_view text);

// Counts lines per level since start, so that tests can check "one error".
int Count(Level level);
void ResetCounts();

template <class... A> void Debug(fmt::format_string<A...> f, A&&... a) { Write(Level::Debug, fmt::format(f, std::forward<A>(a)...)); }
template <class... A> void Info(fmt::format_string<A...> f, A&&... a) { Write(Level::Info, fmt::format(f, std::forward<A>(a)...)); }
template <class... A> void Warn(fmt::format_string<A...> f, A&&... a) { Write(Level::Warn, fmt::format(f, std::forward<A>(a)...)); }
template <class... A> void Error(fmt::format_string<A...> f, A&&... a) { Write(Level::Error, fmt::format(f, std::forward<A>(a)...)); }

}  // namespace ec::log
