// One store-screenshot preset, a settings asset in the folder
// "Creative System/Screenshots Settings" ("iPhone X", "iPhone", "iPad"):
// the picture's size in pixels and a key naming the preset's files.
// Idle in this game: only the debug console's "Capture Screenshots" uses it
// (docs/architecture.md, "Idle in this game").
#pragma once
#include <string>
#include <glm/glm.hpp>
#include "engine/scene/Fields.h"

namespace ec::fw {

class ScreenshotSettings {
public:
    void Read(Fields& f) {
        f("resolution", resolution);
        f("screenshotKey", screenshotKey);
    }
    glm::ivec2 Resolution() const { return resolution; }
    const std::string& ScreenshotKey() const { return screenshotKey; }

private:
    glm::ivec2 resolution{0, 0};
    std::string screenshotKey;
};

}  // namespace ec::fw
