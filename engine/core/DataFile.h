// Reads a data file the game is given (an asset, a script) whole. Only a
// regular file is read, and only up to a stated size, checked before reading:
// a folder, a FIFO, a device, a symlink loop or a huge file in its place is
// one error, never a hang, an abort or a memory blow-up.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace ec {

// JSON documents: scenes, templates, settings assets, input scripts.
inline constexpr std::uintmax_t kMaxDataFileBytes = std::uintmax_t{16} << 20;
// Sounds (WAV) and fonts.
inline constexpr std::uintmax_t kMaxMediaFileBytes = std::uintmax_t{64} << 20;

struct DataFileError {
    bool missing = false;  // nothing at that path (a dangling symlink included)
    std::string why;       // one phrase, to follow the file's name: "is a directory, not a file"
};

std::optional<std::string> ReadDataFile(const std::filesystem::path& file, std::uintmax_t maxBytes, DataFileError& error);

// "16 MiB", for messages and docs.
std::string SizeText(std::uintmax_t bytes);

}  // namespace ec
