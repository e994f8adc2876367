// Sprites for UI images, by name. Two kinds:
//   - shapes drawn by the UI shader, sharp at any size, with an optional
//     number after a colon: "rounded:24" (corner radius, canvas units;
//     default 16), "pill", "circle", "ring:0.2" (thickness, fraction of the
//     radius), "star", "check", "cross", "rays:12" (ray count), "heart",
//     "triangle", "glow", "gradient:16" (a rounded rect lit from the top),
//     "shadow:24" (a soft shadow: a rounded rect blurred that far, canvas
//     units, inside the image's rect: make it larger than what casts it);
//     the empty name is a plain rectangle;
//   - bitmaps: PNG pictures of the assets (RegisterFolder: every PNG below a
//     folder, named by its path there without ".png", "Icons/Brush"), or
//     painted by code (Register a name with a size and a painter that fills
//     straight RGBA bytes, row 0 at the top). The renderer packs them into
//     one atlas texture when it first needs them; files are decoded then.
// Names are matched ignoring case. An unknown name draws a plain rectangle
// (and one warning per name).
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ec {

struct SpriteShape {
    int kind = 0;        // the UI shader's shape number
    float param = 0.0f;  // its parameter (radius in canvas units, thickness, count)
    bool scaleParam = false;  // param is a length to scale to pixels
};

struct SpriteBitmap {
    std::string name;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, row 0 at the top
};

class Sprites {
public:
    using Painter = std::function<void(std::uint8_t* rgba, int width, int height)>;

    static constexpr int kShapeBitmap = 20;

    // The shader shape for a name, or nullopt when it is no built-in shape.
    static std::optional<SpriteShape> Shape(std::string_view name);

    // Adds (or replaces) a painted sprite; sizes from 1 to 1024.
    static bool Register(std::string_view name, int width, int height, Painter painter);
    // Registers every PNG below the folder (sizes read now, pixels decoded
    // when painted); returns how many. A file that is no readable PNG up to
    // 1024 x 1024 is skipped with one warning.
    static int RegisterFolder(const std::filesystem::path& folder);
    static bool Has(std::string_view name);
    // Every painted sprite, painted on first call after a change.
    static const std::vector<SpriteBitmap>& Bitmaps();
    // Changes when a sprite is registered (the atlas is rebuilt then).
    static std::uint64_t Version();

    static std::string Lower(std::string_view s);
};

}  // namespace ec
