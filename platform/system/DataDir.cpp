#include "platform/system/DataDir.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>
#include "engine/core/Log.h"

namespace ec::platform {
namespace {

namespace fs = std::filesystem;

// An unset and an empty variable mean the same.
const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

fs::path Home() {
    if (const char* home = Env("HOME")) return home;
    // The user database answers for processes started without HOME, as some services are.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

// Creating and removing a file is the only sure test: permission bits say
// nothing for root, a read-only mount or a full quota. The probe is always a
// new file: whatever has its name (a symlink, a probe left by a killed run)
// is removed, never opened, so nothing elsewhere is written through it.
bool CanWrite(const fs::path& dir, std::string& why) {
    const fs::path probe = dir / (".write-probe-" + std::to_string(getpid()));
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(probe.c_str(), flags, 0600);
    if (fd < 0 && errno == EEXIST && ::unlink(probe.c_str()) == 0) fd = ::open(probe.c_str(), flags, 0600);
    if (fd < 0) {
        why = std::error_code(errno, std::generic_category()).message();
        return false;
    }
    const bool wrote = ::write(fd, "x", 1) == 1;
    const bool closed = ::close(fd) == 0;
    std::error_code ec;
    fs::remove(probe, ec);
    if (!wrote || !closed) why = "cannot write a file there";
    return wrote && closed;
}

}  // namespace

fs::path DataDirPath(const fs::path& override) {
    if (!override.empty()) return override;
    if (const char* dir = Env("EAR_CLINIC_DATA_DIR")) return dir;
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = Env("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "ear-clinic";
    const fs::path home = Home();
    if (home.empty()) return {};
    return home / ".local" / "share" / "ear-clinic";
}

DataDir PrepareDataDir(const fs::path& override) {
    DataDir result{DataDirPath(override), false};
    // An empty path must leave here, before anything is created or probed.
    if (result.path.empty()) {
        log::Error("data folder: no home folder is known and none was given; saves are kept in memory for this run");
        return result;
    }
    std::error_code ec;
    fs::create_directories(result.path, ec);
    std::string why;
    if (ec) why = ec.message();
    else if (!fs::is_directory(result.path, ec)) why = "not a folder";
    else if (CanWrite(result.path, why)) result.writable = true;
    if (!result.writable)
        log::Error("data folder {} cannot be used ({}); saves are kept in memory for this run", result.path.string(), why);
    return result;
}

}  // namespace ec::platform
