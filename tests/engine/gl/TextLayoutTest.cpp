// Text layout with the UI font: line breaks, alignment in the rect, and
// characters the font lacks. Skipped where DejaVu Sans is not installed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include "engine/gl/Font.h"
#include "engine/gl/Sprites.h"
#include "engine/gl/TextLayout.h"

namespace ec {
namespace {

// Font::Default() is called only when the file at kDefaultPath exists; otherwise the null return
// lets a test skip rather than fail on a machine without the font.
const Font* TheFont() { return std::filesystem::exists(Font::kDefaultPath) ? Font::Default() : nullptr; }

// Starts far above any coordinate used here, so the first quad replaces it. A result without quads
// would return 1e9, so callers pass text that draws something.
glm::vec2 Min(const TextLayoutResult& r) {
    glm::vec2 m{1e9f};
    for (const auto& q : r.quads) m = glm::min(m, q.min);
    return m;
}
glm::vec2 Max(const TextLayoutResult& r) {
    glm::vec2 m{-1e9f};
    for (const auto& q : r.quads) m = glm::max(m, q.max);
    return m;
}

TEST(TextLayout, LinesBreakAtNewlinesAndBetweenWordsThatDoNotFit) {
    const Font* font = TheFont();
    if (!font) GTEST_SKIP() << "no DejaVu Sans";
    // The rect is wide enough for the whole text, so a space alone does not break the line. The
    // next check keeps the same rect, so its second line can come only from the newline.
    EXPECT_EQ(LayoutText(*font, "LEVEL 12", 40, {0, 0}, {1000, 100}, TextAlignment::MiddleCenter).lines, 1);
    EXPECT_EQ(LayoutText(*font, "LEVEL\n12", 40, {0, 0}, {1000, 100}, TextAlignment::MiddleCenter).lines, 2);
    const auto narrow = LayoutText(*font, "tap to play now", 40, {0, 0}, {200, 300}, TextAlignment::UpperLeft);
    // A lower bound, since the exact number of lines depends on the font's advances.
    EXPECT_GE(narrow.lines, 2);
    EXPECT_LE(narrow.size.x, 200.0f);
    // A word wider than the rect stays whole on its own line.
    const auto word = LayoutText(*font, "Extraordinarily", 40, {0, 0}, {50, 300}, TextAlignment::UpperLeft);
    EXPECT_EQ(word.lines, 1);
    // One quad for each of the 15 letters: nothing is cut off at the 50 wide rect.
    EXPECT_EQ(word.quads.size(), 15u);
    // Spaces draw nothing.
    EXPECT_EQ(LayoutText(*font, "a b", 40, {0, 0}, {500, 100}, TextAlignment::UpperLeft).quads.size(), 2u);
}

TEST(TextLayout, TheBlockIsAlignedInTheRect) {
    const Font* font = TheFont();
    if (!font) GTEST_SKIP() << "no DejaVu Sans";
    // The rect is centred on the origin, so a centred block has its middle near 0 on both axes. y
    // grows upwards: hi.y is the top.
    const glm::vec2 lo{-200, -50}, hi{200, 50};
    const auto left = LayoutText(*font, "100%", 36, lo, hi, TextAlignment::MiddleLeft);
    const auto right = LayoutText(*font, "100%", 36, lo, hi, TextAlignment::LowerRight);
    const auto centre = LayoutText(*font, "100%", 36, lo, hi, TextAlignment::MiddleCenter);
    const auto top = LayoutText(*font, "100%", 36, lo, hi, TextAlignment::UpperCenter);
    // The margins allow for quads that do not fill a glyph's advance or the line height exactly.
    EXPECT_NEAR(Min(left).x, lo.x, 6.0f);
    EXPECT_NEAR(Max(right).x, hi.x, 6.0f);
    EXPECT_NEAR((Min(centre).x + Max(centre).x) * 0.5f, 0.0f, 4.0f);
    EXPECT_NEAR((Min(centre).y + Max(centre).y) * 0.5f, 0.0f, 8.0f);
    EXPECT_NEAR(Max(top).y, hi.y, 12.0f);
    EXPECT_LT(Min(right).y, Min(centre).y);
    // Glyphs grow with the font size.
    const auto big = LayoutText(*font, "100%", 72, lo, hi, TextAlignment::MiddleCenter);
    // The text has no space to break at, so it is one line at 36 and at 72 and the two widths can
    // be compared.
    EXPECT_NEAR(big.size.x, centre.size.x * 2.0f, 1.0f);
}

// The UI lays its texts out into kept results: a layout into a used result
// must equal a fresh one, whatever was laid out there before.
TEST(TextLayout, ALayoutIntoAUsedResultEqualsAFreshOne) {
    const Font* font = TheFont();
    if (!font) GTEST_SKIP() << "no DejaVu Sans";
    TextLayoutResult kept;
    // This first text has more glyphs and more lines than the next one, so anything left over from
    // it would show in the counts below.
    LayoutText(*font, "a long text\nover several lines that wrap", 40, {0, 0}, {300, 400}, TextAlignment::UpperLeft, kept);
    LayoutText(*font, "12 left", 36, {-100, -50}, {100, 50}, TextAlignment::MiddleCenter, kept);
    const auto fresh = LayoutText(*font, "12 left", 36, {-100, -50}, {100, 50}, TextAlignment::MiddleCenter);
    // An assertion that stops the test, because the loop indexes both lists by the size of the
    // fresh one.
    ASSERT_EQ(kept.quads.size(), fresh.quads.size());
    for (std::size_t i = 0; i < fresh.quads.size(); ++i) {
        EXPECT_EQ(kept.quads[i].min, fresh.quads[i].min);
        EXPECT_EQ(kept.quads[i].uvMax, fresh.quads[i].uvMax);
    }
    EXPECT_EQ(kept.size, fresh.size);
    EXPECT_EQ(kept.lines, 1);
    LayoutText(*font, "x", 0, {0, 0}, {100, 100}, TextAlignment::UpperLeft, kept);  // no size: nothing
    // Returning early is not enough at size 0: the quads of "12 left" must be cleared from the
    // result as well.
    EXPECT_TRUE(kept.quads.empty());
    EXPECT_EQ(kept.lines, 0);
}

TEST(TextLayout, MalformedTextAndMissingCharactersStillDraw) {
    // Decoding needs no font, so these checks come before the skip. C3 A9 gives 3 * 64 + 41 = 233,
    // which is U+00E9.
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9"), U"a\u00E9");
    EXPECT_EQ(DecodeUtf8("\xE2\x9C\x93"), U"\u2713");
    // A byte that cannot start a sequence costs one U+FFFD, and decoding goes on at the next byte,
    // so the y survives.
    EXPECT_EQ(DecodeUtf8("x\xFF" "y"), U"x\uFFFDy");
    // E2 announces three bytes and only two are there; each of the two gives its own U+FFFD.
    EXPECT_EQ(DecodeUtf8("\xE2\x9C"), U"\uFFFD\uFFFD");  // cut short
    const Font* font = TheFont();
    if (!font) GTEST_SKIP() << "no DejaVu Sans";
    // A character the font lacks shows as '?'.
    const auto r = LayoutText(*font, "\xF0\x9F\x98\x80", 40, {0, 0}, {500, 100}, TextAlignment::UpperLeft);
    // The four bytes are one code point, U+1F600, so they make one quad and not four.
    ASSERT_EQ(r.quads.size(), 1u);
    EXPECT_EQ(r.quads[0].uvMin, font->Find(U'?').uvMin);
}

// The atlas kept between runs gives the font a fresh bake gives; a damaged
// or foreign file in its place is baked over, never read.
TEST(FontAtlasCache, AKeptAtlasIsTheBakedOneAndADamagedFileIsBakedOver) {
    if (!std::filesystem::exists(Font::kDefaultPath)) GTEST_SKIP() << "no " << Font::kDefaultPath;
    // The process id keeps test runs at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("ec-font-cache-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "font-atlas.bin";
    std::string error;
    // Loaded without a cache file: the reference for each load below.
    const auto baked = Font::Load(Font::kDefaultPath, error);
    ASSERT_TRUE(baked) << error;
    // Compares the whole atlas, but the glyph records only for a sample of characters, some of
    // them outside ASCII.
    auto same = [&](const Font& f) {
        EXPECT_EQ(f.Atlas(), baked->Atlas());
        EXPECT_EQ(f.AtlasHeight(), baked->AtlasHeight());
        for (char32_t c : {U'A', U'g', U'?', U'\u20AC', U'\u2605', U'\u4E00'}) {
            const Glyph &a = f.Find(c), &b = baked->Find(c);
            EXPECT_EQ(a.uvMin, b.uvMin);
            EXPECT_EQ(a.uvMax, b.uvMax);
            EXPECT_EQ(a.offset, b.offset);
            EXPECT_EQ(a.size, b.size);
            EXPECT_EQ(a.advance, b.advance);
        }
    };
    // The order matters: the first pass finds no file and leaves a good one, the second overwrites
    // it with text, and the third halves the file that the second pass baked again.
    for (const char* damage : {"", "ECSDFAT1 and not much else", "truncated"}) {
        if (std::string(damage) == "truncated") {
            std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
        } else if (*damage) {
            // The temporary stream closes at the end of the statement, so the text is in the file
            // before Load opens it.
            std::ofstream(file, std::ios::binary | std::ios::trunc) << damage;
        }
        SCOPED_TRACE(*damage ? damage : "no file");
        const auto first = Font::Load(Font::kDefaultPath, error, file);  // bakes and writes
        ASSERT_TRUE(first) << error;
        same(*first);
        const auto kept = Font::Load(Font::kDefaultPath, error, file);  // reads it
        ASSERT_TRUE(kept) << error;
        same(*kept);
    }
    // A FIFO in its place is not waited on: baked, and replaced by the file.
    std::filesystem::remove(file);
    // A plain blocking open of a FIFO for reading waits for a writer, and there is none here, so
    // such a load would hang the test.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    const auto past = Font::Load(Font::kDefaultPath, error, file);
    ASSERT_TRUE(past) << error;
    same(*past);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    std::filesystem::remove_all(dir);
}

TEST(Sprites, NamesGiveShaderShapesWithTheirNumber) {
    EXPECT_EQ(Sprites::Shape("")->kind, 0);
    EXPECT_EQ(Sprites::Shape("Rounded")->kind, 1);
    // Letter case does not matter, and a name without a number gets 16.
    EXPECT_EQ(Sprites::Shape("rounded")->param, 16.0f);
    EXPECT_EQ(Sprites::Shape("rounded:24")->param, 24.0f);
    EXPECT_TRUE(Sprites::Shape("rounded:24")->scaleParam);
    EXPECT_EQ(Sprites::Shape("RAYS:8")->param, 8.0f);
    // A number that does not parse makes the whole name fail; it does not fall back to 16.
    EXPECT_FALSE(Sprites::Shape("rounded:x"));
    EXPECT_FALSE(Sprites::Shape("Icons/Brush"));
    EXPECT_FALSE(Sprites::Shape("Characters/Faces/Smiling Wide"));  // longer than any shape
    // The painter writes four bytes per pixel: 4 * 4 * 4 = 64, the size checked below.
    EXPECT_TRUE(Sprites::Register("Icons/Brush", 4, 4, [](std::uint8_t* px, int w, int h) { std::fill_n(px, w * h * 4, 255); }));
    EXPECT_TRUE(Sprites::Has("icons/brush"));
    EXPECT_FALSE(Sprites::Register("Huge", 4096, 4, [](std::uint8_t*, int, int) {}));
    const auto& b = Sprites::Bitmaps();
    // The name is kept in lower case, whatever case it was registered with.
    auto it = std::find_if(b.begin(), b.end(), [](const SpriteBitmap& s) { return s.name == "icons/brush"; });
    ASSERT_NE(it, b.end());
    EXPECT_EQ(it->rgba.size(), 64u);
    // Byte 5 belongs to the second pixel, so the fill went past the first one.
    EXPECT_EQ(it->rgba[5], 255);
}

}  // namespace
}  // namespace ec
