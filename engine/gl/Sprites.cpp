/*
 * Turns sprite names into something drawable. Shape parses the built-in names from the string
 * alone and touches no shared state; bitmaps live in one process-wide registry keyed by lowercased
 * name. Registering stores a size and a painter and raises the version; painting waits until
 * Bitmaps finds the version changed since it last painted. AddImage in UiDraw.cpp asks Shape
 * first, so images do not reach a bitmap registered as "star".
 */
#include "engine/gl/Sprites.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <stb_image.h>
#include "engine/core/Log.h"

namespace ec {
namespace {

// The painter is kept, not used up: a change to the registry runs it again, so whatever it
// captures must stay valid.
struct Entry {
    int width, height;
    Sprites::Painter painter;
};
struct Registry {
    std::map<std::string, Entry, std::less<>> entries;
    std::vector<SpriteBitmap> painted;
    std::uint64_t version = 1;
    // Starts behind version, so the first Bitmaps call goes through the painting branch.
    std::uint64_t paintedVersion = 0;
};
// Code, not run state: sprites are registered once for the process.
Registry& R() {
    // Built on first use, so static initialisers elsewhere may register sprites before main.
    static Registry r;
    return r;
}

}  // namespace

std::string Sprites::Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Splits at the first colon; the rest must be a number to its last character. "rounded:24" gives
// kind 1 with 24, while "rounded:" and "rounded:24px" give nullopt.
std::optional<SpriteShape> Sprites::Shape(std::string_view name) {
    std::string_view base = name;
    std::optional<float> number;
    if (auto colon = base.find(':'); colon != std::string_view::npos) {
        float v = 0.0f;
        const std::string_view digits = base.substr(colon + 1);
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
        number = v;
        base = base.substr(0, colon);
    }
    // Lowered on the stack: images ask for their shape every frame.
    char lower[16];
    if (base.size() > sizeof lower) return std::nullopt;  // longer than any shape's name
    for (std::size_t i = 0; i < base.size(); ++i) lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(base[i])));
    base = std::string_view(lower, base.size());
    // "ring" takes the default 0.2, "ring:0.5" takes 0.5. With scale set, AddImage multiplies the
    // parameter by the frame's scale: 16 at scale 2 becomes 32.
    auto with = [&](int kind, float def, bool scale) { return SpriteShape{kind, number.value_or(def), scale}; };
    if (base.empty() && !number) return SpriteShape{0, 0.0f, false};
    if (base == "rect") return with(0, 0.0f, false);
    if (base == "rounded") return with(1, 16.0f, true);
    // A rounded rectangle (kind 1) with a huge radius; a number after the colon is ignored.
    if (base == "pill") return SpriteShape{1, 1e6f, false};
    if (base == "circle") return with(2, 0.0f, false);
    if (base == "ring") return with(3, 0.2f, false);
    if (base == "star") return with(4, 0.0f, false);
    if (base == "check") return with(5, 0.0f, false);
    if (base == "cross") return with(6, 0.0f, false);
    if (base == "rays") return with(7, 12.0f, false);
    if (base == "heart") return with(8, 0.0f, false);
    if (base == "triangle") return with(9, 0.0f, false);
    if (base == "glow") return with(10, 0.0f, false);
    if (base == "gradient") return with(11, 16.0f, true);
    if (base == "shadow") return with(12, 24.0f, true);
    return std::nullopt;
}

bool Sprites::Register(std::string_view name, int width, int height, Painter painter) {
    // The size limit also keeps the byte count in Bitmaps, computed in int, at or below 4,194,304.
    if (width < 1 || height < 1 || width > 1024 || height > 1024 || !painter) return false;
    R().entries[Lower(name)] = Entry{width, height, std::move(painter)};
    ++R().version;
    return true;
}

int Sprites::RegisterFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return 0;
    int count = 0;
    // Errors land in ec instead of throwing; a failed step ends the walk, and sprites registered
    // so far stay.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path& file = it->path();
        if (!it->is_regular_file(ec) || Lower(file.extension().string()) != ".png") continue;
        int w = 0, h = 0, channels = 0;
        if (!stbi_info(file.c_str(), &w, &h, &channels)) {
            log::Warn("sprite {}: not a readable picture ({})", file.string(), stbi_failure_reason());
            continue;
        }
        const std::string name = fs::relative(file, folder, ec).replace_extension().generic_string();
        // The path is captured by value because the painter runs later, from Bitmaps.
        const bool ok = Register(name, w, h, [file](std::uint8_t* rgba, int width, int height) {
            int fw = 0, fh = 0, n = 0;
            stbi_uc* px = stbi_load(file.c_str(), &fw, &fh, &n, 4);
            // The buffer was sized when the file was registered, so a picture whose size has
            // changed since is not copied; the zeros left in place are transparent.
            if (!px || fw != width || fh != height) {
                log::Warn("sprite {}: could not be decoded; drawn empty", file.string());
            } else {
                std::copy_n(px, static_cast<std::size_t>(width * height * 4), rgba);
            }
            stbi_image_free(px);
        });
        if (ok) ++count;
        else log::Warn("sprite {}: {} x {} is larger than 1024 x 1024; skipped", file.string(), w, h);
    }
    return count;
}

// Knows registered bitmaps alone; the built-in shapes are not in the registry.
bool Sprites::Has(std::string_view name) { return R().entries.find(Lower(name)) != R().entries.end(); }

std::uint64_t Sprites::Version() { return R().version; }

// One registration repaints all entries. The returned reference stays valid, but the next repaint
// replaces the elements, so keep no pointers to them across registrations.
const std::vector<SpriteBitmap>& Sprites::Bitmaps() {
    Registry& r = R();
    if (r.paintedVersion != r.version) {
        r.painted.clear();
        for (const auto& [name, e] : r.entries) {
            SpriteBitmap b{name, e.width, e.height, std::vector<std::uint8_t>(static_cast<std::size_t>(e.width * e.height * 4), 0)};
            e.painter(b.rgba.data(), e.width, e.height);
            r.painted.push_back(std::move(b));
        }
        r.paintedVersion = r.version;
    }
    return r.painted;
}

}  // namespace ec
