// The player's data folder, where the save file and the log file live.
// Chosen in this order: an explicit folder (the app's --data-dir), then
// $EAR_CLINIC_DATA_DIR, then $XDG_DATA_HOME/ear-clinic, then
// ~/.local/share/ear-clinic. It is created if missing and probed for writing.
// A folder that cannot be used is reported with one error line; the caller
// then runs with saves in memory only. This module does not open any file
// beyond its probe.
#pragma once
#include <filesystem>

namespace ec::platform {

struct DataDir {
    std::filesystem::path path;  // may be empty when no folder could be named
    bool writable = false;
};

// The folder that would be used, without touching the disk.
std::filesystem::path DataDirPath(const std::filesystem::path& override = {});

// Resolves, creates and probes the folder; one error line if it is unusable.
DataDir PrepareDataDir(const std::filesystem::path& override = {});

}  // namespace ec::platform
