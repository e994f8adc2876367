#include "platform/system/OpenUrl.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>
extern char** environ;
#endif
#include "engine/core/Log.h"
#include "engine/core/RunState.h"

namespace ec::platform {
namespace {
constexpr std::size_t kMaxUrlLength = 8192;

struct UrlState {
    std::string program = "xdg-open";
};
UrlState& S() { return RunState::Get<UrlState>(); }

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The link as it may appear in the log: printable, and not endless.
std::string Shown(std::string_view url) {
    std::string out;
    for (char c : url.substr(0, 200)) {
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    if (url.size() > 200) out += "...";
    return out;
}
}  // namespace

bool IsOpenableUrl(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) rest = 8;
    else if (StartsWithNoCase(url, "http://")) rest = 7;
    else return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;  // spaces and control characters
    }
    const std::size_t hostEnd = url.find_first_of("/?#", rest);
    const std::string_view host = url.substr(rest, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - rest);
    return !host.empty() && host.front() != '@' && host.front() != ':';
}

bool OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        log::Error("open link: refused \"{}\": only http:// and https:// links are opened", Shown(url));
        return false;
    }
    std::string link(url);
#ifdef __EMSCRIPTEN__
    // In a page the browser opens it, in a new tab.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, link.c_str());
#else
    const std::string program = S().program;
    std::vector<char*> argv{const_cast<char*>(program.c_str()), link.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        log::Error("open link: cannot start {}: {}", program, std::strerror(rc));
        return false;
    }
    // Reaped in the background so that a slow browser start never blocks a frame.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
#endif
    log::Info("open link: {}", Shown(url));
    return true;
}

void SetUrlOpenerProgram(std::string program) { S().program = std::move(program); }
const std::string& UrlOpenerProgram() { return S().program; }

}  // namespace ec::platform
