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

// The link as it may appear in the log: ASCII only (every other byte, and
// every control character, percent-encoded, so no bidirectional override or
// broken UTF-8 reaches a terminal raw), and not endless.
std::string Shown(std::string_view url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : url.substr(0, 200)) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f) {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        } else {
            out += c;
        }
    }
    if (url.size() > 200) out += "...";
    return out;
}

// Code points that change how a link reads without being seen: C1 controls,
// zero-width characters, the byte-order mark and every bidirectional mark,
// embedding, override and isolate.
bool IsHiddenFormatting(char32_t c) {
    return (c >= 0x80 && c <= 0x9f) || c == 0x061c || (c >= 0x200b && c <= 0x200f) || (c >= 0x202a && c <= 0x202e) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xfeff;
}

// Strict UTF-8 (no overlong forms, surrogates or values past U+10FFFF) without
// hidden formatting.
bool IsCleanUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra;
        char32_t c;
        if (b >= 0xc2 && b <= 0xdf) extra = 1, c = b & 0x1f;
        else if (b >= 0xe0 && b <= 0xef) extra = 2, c = b & 0x0f;
        else if (b >= 0xf0 && b <= 0xf4) extra = 3, c = b & 0x07;
        else return false;
        if (s.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(s[i + k]);
            if ((cont & 0xc0) != 0x80) return false;
            c = (c << 6) | (cont & 0x3f);
        }
        const char32_t least = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
        if (c < least || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff) || IsHiddenFormatting(c)) return false;
        i += extra + 1;
    }
    return true;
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
        // Browsers read a backslash as a slash, other parsers do not: the
        // same link would name two hosts.
        if (c == '\\') return false;
    }
    if (!IsCleanUtf8(url)) return false;
    const std::size_t hostEnd = url.find_first_of("/?#", rest);
    const std::string_view authority =
        url.substr(rest, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - rest);
    // No user-info: "https://good.example@evil.example" opens evil.example.
    if (authority.find('@') != std::string_view::npos) return false;
    return !authority.empty() && authority.front() != ':';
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
