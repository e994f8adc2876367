// Store screenshots. The launch initializer sets nothing up (no key or touch
// subscription). On request (the debug console's "Capture Screenshots") the
// current frame is rendered once per preset at the preset's resolution and
// written as a PNG to the screenshot folder, named
//   <screenshotKey>_<width>x<height>_<NNN>.png
// with the first NNN free for every preset, so captures never overwrite.
// Rendering belongs to the renderer: the app hands it in as the capture hook.
// Without a hook a capture writes nothing and says so once.
// Idle in this game: only the debug console's "Capture Screenshots" uses it
// (docs/architecture.md, "Idle in this game").
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "framework/services/creative/ScreenshotSettings.h"

namespace ec::fw {

class CreativeManager {
public:
    // Renders the current frame at width x height into a PNG file; true on success.
    using CaptureHook = std::function<bool(int width, int height, const std::filesystem::path& file)>;

    // Launch initializer (depends on InputManager): nothing to set up.
    static void Initialize() {}

    static void SetCaptureHook(CaptureHook hook);
    // Default: "Screenshots" in the player's data folder.
    static void SetScreenshotFolder(std::filesystem::path folder);
    static std::filesystem::path ScreenshotFolder();

    // The presets, from the settings folder (file-name order).
    static std::vector<std::shared_ptr<ScreenshotSettings>> Presets();
    // One picture per preset; returns the files written.
    static std::vector<std::filesystem::path> CaptureScreenshots();

    // The key as a file-name part: letters, digits, '-' and '_' only.
    static std::string FileKey(std::string_view screenshotKey);
};

}  // namespace ec::fw
