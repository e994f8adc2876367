// The UI font: DejaVu Sans baked once into a signed-distance glyph atlas
// (stb_truetype), so text stays sharp at any size with one texture; the
// atlas can be kept in a file between runs (the bake is the slowest part of a
// launch). CPU only:
// the renderer uploads the atlas; layout (TextLayout.h) reads the metrics.
// Covers printable ASCII, Latin-1 and a few symbols (dashes, quotes, bullet,
// ellipsis, euro, check mark, star, arrows); other characters show as '?'.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include <glm/glm.hpp>

struct stbtt_fontinfo;

namespace ec {

struct Glyph {
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // in the atlas, v down (row 0 first)
    glm::vec2 offset{0.0f};              // quad's bottom-left from the pen, em units, y up
    glm::vec2 size{0.0f};                // quad size, em units
    float advance = 0.0f;                // em units
};

class Font {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr float kBakePixels = 48.0f;  // pixels per em in the atlas

    // The default font, loaded on first use; null (one error line) if the
    // file cannot be read.
    static const Font* Default();
    // Where Default() keeps its baked atlas between runs (none: baked every
    // run). Call before the first use.
    static void SetAtlasCache(std::filesystem::path file);
    // Starts loading the default font on a thread of its own (a bake takes
    // about 100 ms), so that a launch goes on meanwhile; Default() then
    // waits for it. Where there are no threads it loads on first use.
    static void LoadDefaultInBackground();
    // Whether Default() would return without waiting for that thread.
    static bool DefaultReady();
    // Bakes the font, or reads the atlas from `atlasCache` when that file was
    // baked from the same font file with the same settings (else bakes it and
    // writes the file; a file that cannot be read or written only costs the bake).
    static std::unique_ptr<Font> Load(const std::filesystem::path& path, std::string& error,
                                      const std::filesystem::path& atlasCache = {});

    // The glyph of a character, or of '?' when the font lacks it.
    const Glyph& Find(char32_t c) const;
    // Extra advance between two characters, em units.
    float Kerning(char32_t a, char32_t b) const;

    float Ascent() const { return ascent_; }    // em units above the baseline
    float Descent() const { return descent_; }  // em units below (negative)
    float LineHeight() const { return lineHeight_; }

    int AtlasWidth() const { return atlasWidth_; }
    int AtlasHeight() const { return atlasHeight_; }
    const std::vector<std::uint8_t>& Atlas() const { return atlas_; }  // one byte per texel

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    Font();
    void Bake();
    bool ReadAtlas(const std::filesystem::path& file, std::uint64_t key);
    void WriteAtlas(const std::filesystem::path& file, std::uint64_t key) const;
    std::vector<unsigned char> file_;
    std::unique_ptr<stbtt_fontinfo> info_;
    float scale_ = 1.0f;
    std::vector<std::uint8_t> atlas_;
    int atlasWidth_ = 0, atlasHeight_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    mutable std::unordered_map<std::uint64_t, float> kerning_;
    Glyph missing_;
    float ascent_ = 0.8f, descent_ = -0.2f, lineHeight_ = 1.2f;
};

}  // namespace ec
