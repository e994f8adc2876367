/*
 * Places glyph quads for a string in three steps: UTF-8 is decoded to code points, BreakLines
 * splits those into lines measured in em units, and LayoutText scales by the font size and walks
 * each line with a pen. Measuring and placing both step by Advance, so the widths used for
 * alignment match what is placed. The decoded text and the lines sit in per-thread storage that
 * the next call overwrites.
 */
#include "engine/gl/TextLayout.h"

#include <algorithm>
#include "engine/gl/Font.h"

namespace ec {

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    DecodeUtf8(s, out);
    return out;
}

// The lead byte gives the number of continuation bytes, each adding six bits: C3 A9 becomes (3 <<
// 6) | 0x29 = U+00E9. Code points never outnumber bytes, so one reserve is enough.
void DecodeUtf8(std::string_view s, std::u32string& out) {
    out.clear();
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        const std::size_t extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : 0;
        // A sequence cut off by the end of the string counts as malformed.
        bool ok = extra > 0 && i + extra < s.size();
        char32_t c = extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(s[i + k]);
            ok = (n >> 6) == 0x2;
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips one byte, not the whole claimed sequence, so valid text right after is kept:
            // E2 82 41 gives U+FFFD twice, then 'A'.
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
}

namespace {

struct Line {
    std::size_t begin, end;  // characters [begin, end)
    float width;
};

// Kerning looks at the next character of the whole string, even if a line break falls between the
// two.
float Advance(const Font& f, const std::u32string& s, std::size_t i) {
    float a = f.Find(s[i]).advance;
    if (i + 1 < s.size()) a += f.Kerning(s[i], s[i + 1]);
    return a;
}

// Lines in em units; spaces at a wrap are dropped.
void BreakLines(const Font& f, const std::u32string& s, float maxWidth, std::vector<Line>& lines) {
    lines.clear();
    std::size_t start = 0;
    // With <= an empty text still gives one empty line, and "a\n" gives two.
    while (start <= s.size()) {
        float width = 0.0f;
        std::size_t i = start;
        std::size_t lastBreak = std::u32string::npos;  // a space where the line may end
        float widthAtBreak = 0.0f;
        bool wrapped = false;
        for (; i < s.size() && s[i] != U'\n'; ++i) {
            if (s[i] == U' ') {
                lastBreak = i;
                widthAtBreak = width;
            }
            const float a = Advance(f, s, i);
            // A space never causes a wrap, and without an earlier space the word runs on. With
            // one-em letters and spaces, no kerning and a limit of 5, "aaa bbb" overflows at the
            // second b and ends the line after "aaa", width 3.
            if (width + a > maxWidth && s[i] != U' ' && lastBreak != std::u32string::npos) {
                lines.push_back({start, lastBreak, widthAtBreak});
                start = lastBreak + 1;
                wrapped = true;
                break;
            }
            width += a;
        }
        // Scans again from the start of the word that moved down; start has passed the space, so
        // the loop advances.
        if (wrapped) continue;
        // Trailing spaces take no room in alignment.
        std::size_t end = i;
        float w = width;
        while (end > start && s[end - 1] == U' ') w -= f.Find(s[--end]).advance;
        lines.push_back({start, end, std::max(0.0f, w)});
        if (i >= s.size()) break;
        start = i + 1;  // past the '\n'
    }
}

// The layout's working storage, kept between calls (the UI lays text out
// every frame a text changes).
struct Scratch {
    std::u32string chars;
    std::vector<Line> lines;
};

}  // namespace

TextLayoutResult LayoutText(const Font& font, std::string_view text, float fontSize, glm::vec2 rectMin, glm::vec2 rectMax,
                            TextAlignment alignment) {
    TextLayoutResult r;
    LayoutText(font, text, fontSize, rectMin, rectMax, alignment, r);
    return r;
}

void LayoutText(const Font& font, std::string_view text, float fontSize, glm::vec2 rectMin, glm::vec2 rectMax,
                TextAlignment alignment, TextLayoutResult& r) {
    r.quads.clear();
    r.size = glm::vec2(0.0f);
    r.lines = 0;
    // Written as a negation so that NaN returns the empty result too.
    if (!(fontSize > 0.0f)) return;
    thread_local Scratch scratch;
    const std::u32string& s = scratch.chars;
    DecodeUtf8(text, scratch.chars);
    // In em: a rect 200 wide at font size 20 holds 10.
    const float maxWidth = std::max(0.0f, (rectMax.x - rectMin.x) / fontSize);
    const std::vector<Line>& lines = scratch.lines;
    // The small margin keeps a text exactly as wide as its rect from wrapping through rounding.
    BreakLines(font, s, maxWidth + 1e-4f, scratch.lines);
    r.lines = static_cast<int>(lines.size());
    const float lineHeight = font.LineHeight() * fontSize;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    float widest = 0.0f;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    r.size = {widest * fontSize, blockHeight};

    const int a = static_cast<int>(alignment);
    // Reads the enum's value as row * 3 + column: 5 is row 1, column 2, so middle right.
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    // The block's upper edge, with y up. In a rect from 0 to 100, a middle block 40 high gets top
    // 70 and reaches down to 30.
    float top = rectMax.y;
    if (row == 1) top = (rectMin.y + rectMax.y + blockHeight) * 0.5f;
    else if (row == 2) top = rectMin.y + blockHeight;

    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        const float w = l.width * fontSize;
        float x = rectMin.x;
        if (column == 1) x = (rectMin.x + rectMax.x - w) * 0.5f;
        else if (column == 2) x = rectMax.x - w;
        // The ascent-to-descent band is centred in the line's height.
        const float lineTop = top - lineHeight * static_cast<float>(li);
        const float pad = (font.LineHeight() - (font.Ascent() - font.Descent())) * 0.5f * fontSize;
        // With line height 1.2, ascent 0.9, descent -0.2 and font size 20, pad is 1, so a line top
        // of 100 puts the baseline at 81.
        const float baseline = lineTop - pad - font.Ascent() * fontSize;
        for (std::size_t i = l.begin; i < l.end; ++i) {
            const Glyph& g = font.Find(s[i]);
            // A glyph without width gets no quad but still moves the pen, so quads can be fewer
            // than characters.
            if (g.size.x > 0.0f) {
                GlyphQuad q;
                q.min = {x + g.offset.x * fontSize, baseline + g.offset.y * fontSize};
                q.max = q.min + g.size * fontSize;
                q.uvMin = g.uvMin;
                q.uvMax = g.uvMax;
                r.quads.push_back(q);
            }
            x += Advance(font, s, i) * fontSize;
        }
    }
}

}  // namespace ec
