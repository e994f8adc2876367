// Lays a UTF-8 string out in a rectangle: lines break at '\n' and between
// words where a line would leave the rect's width (a word wider than the rect
// stays whole), then the block is aligned inside the rect. Coordinates are
// the rect's own (canvas units, y up), so the caller maps them to pixels.
// CPU only, used by the renderer and by anyone who needs a text's size.
#pragma once
#include <string>
#include <string_view>
#include <vector>
#include <glm/glm.hpp>
#include "engine/ui/UITypes.h"

namespace ec {

class Font;

struct GlyphQuad {
    glm::vec2 min{0.0f}, max{0.0f};      // rect space
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // atlas, v down
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    glm::vec2 size{0.0f};  // the block: widest line x lines' height
    int lines = 0;
};

// Decodes UTF-8; a malformed byte gives U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
void DecodeUtf8(std::string_view text, std::u32string& out);

// Into `out`, reusing its storage: once warm, a layout allocates nothing.
void LayoutText(const Font& font, std::string_view text, float fontSize, glm::vec2 rectMin, glm::vec2 rectMax,
                TextAlignment alignment, TextLayoutResult& out);
TextLayoutResult LayoutText(const Font& font, std::string_view text, float fontSize, glm::vec2 rectMin, glm::vec2 rectMax,
                            TextAlignment alignment);

}  // namespace ec
