/*
 * Turns screenshot presets into PNG files by calling a renderer hook kept, with an optional
 * folder, in one shared run state. A capture drops presets with unusable sizes, makes the folder,
 * finds one number that is unused for the whole set, and then calls the hook once per remaining
 * preset. Set the hook before capturing, since without it the presets are not even loaded. A
 * failed picture is logged and left out of the result, while the others still go ahead.
 */
#include "framework/services/creative/CreativeManager.h"

#include <fmt/format.h>
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/scene/Resources.h"
#include "framework/core/FenworkResourcesPaths.h"
#include "platform/system/DataDir.h"

namespace ec::fw {
namespace {
constexpr int kMaxSide = 16384;

struct CreativeState {
    CreativeManager::CaptureHook hook;
    std::filesystem::path folder;
};
CreativeState& S() { return RunState::Get<CreativeState>(); }

// Both the search for a free number and the writing build their paths here, so the name tested is
// the name written. Number 7 becomes "007", and numbers above 999 simply grow wider.
std::filesystem::path FileFor(const ScreenshotSettings& p, int n) {
    const glm::ivec2 r = p.Resolution();
    return CreativeManager::ScreenshotFolder() /
           fmt::format("{}_{}x{}_{:03}.png", CreativeManager::FileKey(p.ScreenshotKey()), r.x, r.y, n);
}
}  // namespace

void CreativeManager::SetCaptureHook(CaptureHook hook) { S().hook = std::move(hook); }
void CreativeManager::SetScreenshotFolder(std::filesystem::path folder) { S().folder = std::move(folder); }

std::filesystem::path CreativeManager::ScreenshotFolder() {
    // An empty path means no override, so setting one brings back the default folder.
    if (!S().folder.empty()) return S().folder;
    return platform::DataDirPath() / "Screenshots";
}

std::vector<std::shared_ptr<ScreenshotSettings>> CreativeManager::Presets() {
    return Resources::LoadAll<ScreenshotSettings>(FenworkResourcesPaths::ScreenshotsSettings);
}

std::string CreativeManager::FileKey(std::string_view key) {
    // The key comes from asset data; it must not reach outside the folder.
    std::string out;
    // Works byte by byte: "iPhone X" becomes "iPhone_X" and "../a" becomes "___a", so no separator
    // or dot survives.
    for (char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        out += ok ? c : '_';
    }
    return out.empty() ? "Screenshot" : out;
}

std::vector<std::filesystem::path> CreativeManager::CaptureScreenshots() {
    std::vector<std::filesystem::path> written;
    auto& s = S();
    if (!s.hook) {
        log::Warn("screenshots: no renderer is attached (a headless run?); nothing was captured");
        return written;
    }
    std::vector<std::shared_ptr<ScreenshotSettings>> presets;
    for (auto& p : Presets()) {
        const glm::ivec2 r = p->Resolution();
        // Filtering comes before the number search, so a skipped preset's old files do not affect
        // the number chosen.
        if (r.x < 1 || r.y < 1 || r.x > kMaxSide || r.y > kMaxSide) {
            log::Error("screenshots: preset \"{}\" has the resolution {}x{}, outside 1..{}; skipped", p->ScreenshotKey(), r.x, r.y, kMaxSide);
            continue;
        }
        presets.push_back(std::move(p));
    }
    if (presets.empty()) return written;

    std::error_code ec;
    std::filesystem::create_directories(ScreenshotFolder(), ec);
    if (ec) {
        log::Error("screenshots: cannot make the folder {}: {}", ScreenshotFolder().string(), ec.message());
        return written;
    }
    // One number for the whole capture, free for every preset.
    int n = 1;
    for (;; ++n) {
        bool free = true;
        // If one preset already has 001 and another has 002, both numbers are rejected and the
        // whole set gets 003.
        for (const auto& p : presets) free = free && !std::filesystem::exists(FileFor(*p, n), ec);
        if (free) break;
    }
    for (const auto& p : presets) {
        const std::filesystem::path file = FileFor(*p, n);
        if (s.hook(p->Resolution().x, p->Resolution().y, file)) {
            log::Info("screenshots: wrote {}", file.string());
            written.push_back(file);
        } else {
            log::Error("screenshots: the renderer could not write {}", file.string());
        }
    }
    return written;
}

}  // namespace ec::fw
