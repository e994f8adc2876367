// The UI pass: every graphic of UI::DrawList() in its order, as quads over
// the 3D view (no depth test), one upload; quads of one shader class (text,
// bitmap, plain shape, anything else) are drawn together, a graphic joining
// an earlier draw of its class when nothing between covers its pixels (so
// every pixel blends in the list's order). Images are procedural shapes or
// atlas sprites with their fill amount applied in the shader; texts are SDF
// glyph quads laid out by TextLayout. A button's own image is tinted the way
// phone UIs do by default: darker while pressed, faded while not interactable.
#include <algorithm>
#include <cctype>
#include <set>
#include "engine/core/Log.h"
#include "engine/gl/Font.h"
#include "engine/gl/RendererState.h"
#include "engine/gl/Sprites.h"
#include "engine/gl/TextLayout.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

namespace ec::render {
namespace {

constexpr int kTextKind = 30;
constexpr std::size_t kFloats = 16;

struct Corner {
    glm::vec2 pos, uv, local;
};

// Two triangles: bottom-left, top-left, top-right, bottom-right.
void Quad(std::vector<float>& v, const std::array<Corner, 4>& c, const glm::vec4& color, glm::vec2 rect, const glm::vec4& params) {
    for (int i : {0, 1, 2, 0, 2, 3}) {
        const Corner& k = c[static_cast<std::size_t>(i)];
        v.insert(v.end(), {k.pos.x, k.pos.y, k.uv.x, k.uv.y, k.local.x, k.local.y, color.r, color.g, color.b, color.a, rect.x,
                           rect.y, params.x, params.y, params.z, params.w});
    }
}

float FrameScale(const UIFrame& f) { return glm::length(glm::vec2(f.toScreen[0])); }

glm::vec4 Tinted(const Graphic& g) {
    glm::vec4 c = g.Color();
    if (const auto* b = g.GetGameObject().GetComponent<Button>()) {
        if (!b->Interactable()) c *= glm::vec4(0.784f, 0.784f, 0.784f, 0.5f);
        else if (b->IsPressed()) c *= glm::vec4(0.784f, 0.784f, 0.784f, 1.0f);
    }
    return c;
}

// Starts the graphic's piece: its vertices follow.
void Begin(State& s, const std::vector<float>& v, UiClass kind) {
    s.uiPieces.push_back({kind, v.size() / kFloats, 0, glm::vec2(0.0f), glm::vec2(0.0f), 0});
}

// Ends it: how many vertices it has and the box they cover.
void End(State& s, const std::vector<float>& v) {
    UiPiece& p = s.uiPieces.back();
    p.count = v.size() / kFloats - p.first;
    if (p.count == 0) {
        s.uiPieces.pop_back();
        return;
    }
    p.min = p.max = {v[p.first * kFloats], v[p.first * kFloats + 1]};
    for (std::size_t i = p.first; i < p.first + p.count; ++i) {
        const glm::vec2 pos{v[i * kFloats], v[i * kFloats + 1]};
        p.min = glm::min(p.min, pos);
        p.max = glm::max(p.max, pos);
    }
}

bool Overlap(const UiPiece& a, const UiPiece& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

// Each piece joins the first draw of its class that comes after every
// earlier piece it overlaps; the vertices are then written out draw by draw.
// Pieces that do not overlap commute, so each pixel sees the same order.
void GroupRuns(State& s, const std::vector<float>& v) {
    std::vector<UiRun>& runs = s.uiRuns;
    for (std::size_t i = 0; i < s.uiPieces.size(); ++i) {
        UiPiece& p = s.uiPieces[i];
        std::size_t after = 0;
        for (std::size_t j = 0; j < i; ++j)
            if (s.uiPieces[j].run >= after && Overlap(p, s.uiPieces[j])) after = s.uiPieces[j].run;
        p.run = runs.size();
        for (std::size_t r = after; r < runs.size(); ++r)
            if (runs[r].kind == p.kind) {
                p.run = r;
                break;
            }
        if (p.run == runs.size()) runs.push_back({p.kind, 0});
    }
    std::vector<float>& out = s.uiVertices;
    out.clear();
    for (std::size_t r = 0; r < runs.size(); ++r) {
        runs[r].first = out.size() / kFloats;
        for (const UiPiece& p : s.uiPieces)
            if (p.run == r) out.insert(out.end(), v.begin() + static_cast<std::ptrdiff_t>(p.first * kFloats),
                                       v.begin() + static_cast<std::ptrdiff_t>((p.first + p.count) * kFloats));
    }
}

void AddImage(State& s, const Image& img, const UIDrawItem& item, std::vector<float>& v) {
    const glm::vec4 color = Tinted(img);
    if (color.a <= 0.0f) return;
    UIFrame frame = item.frame;
    float kind = 0.0f, param = 0.0f;
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    const std::string& name = img.Sprite();
    if (auto shape = Sprites::Shape(name)) {
        kind = static_cast<float>(shape->kind);
        param = shape->scaleParam ? shape->param * FrameScale(frame) : shape->param;
    } else if (auto it = s.spriteRects.find(std::string_view(name)); it != s.spriteRects.end()) {
        kind = static_cast<float>(Sprites::kShapeBitmap);
        uvMin = it->second.uvMin;
        uvMax = it->second.uvMax;
        if (img.PreserveAspect() && it->second.size.y > 0.0f) {
            // Shrink the rect about its centre to the sprite's proportions.
            const float want = it->second.size.x / it->second.size.y;
            const glm::vec2 size = frame.RectSize();
            const glm::vec2 centre = (frame.rectMin + frame.rectMax) * 0.5f;
            glm::vec2 fit = size;
            if (size.y > 0.0f && size.x / size.y > want) fit.x = size.y * want;
            else if (want > 0.0f) fit.y = size.x / want;
            frame.rectMin = centre - fit * 0.5f;
            frame.rectMax = centre + fit * 0.5f;
        }
    } else {
        static std::set<std::string> warned;
        if (warned.insert(name).second) log::Warn("no sprite named '{}': drawn as a plain rectangle", name);
    }
    const auto p = frame.Corners();
    const glm::vec2 rect{glm::distance(p[0], p[3]), glm::distance(p[0], p[1])};
    float fill = -1.0f;
    if (img.Type() == ImageType::Filled)
        fill = static_cast<float>(static_cast<int>(img.FillMethod()) * 16 + std::clamp(img.FillOrigin(), 0, 3) * 2 + (img.FillClockwise() ? 1 : 0));
    const int k = static_cast<int>(kind);
    const bool plain = k == 0 || k == 1 || k == 2 || k == 3 || k == 10 || k == 11 || k == 12;
    // Each class is a program of its own: software GL runs every branch of
    // a shader for every pixel, so even small quads are far cheaper in theirs.
    Begin(s, v, fill >= 0.0f ? kUiFull : k == Sprites::kShapeBitmap ? kUiBitmap : plain ? kUiShape : kUiFull);
    Quad(v,
         {Corner{p[0], {uvMin.x, uvMax.y}, {0, 0}}, Corner{p[1], {uvMin.x, uvMin.y}, {0, 1}}, Corner{p[2], {uvMax.x, uvMin.y}, {1, 1}},
          Corner{p[3], {uvMax.x, uvMax.y}, {1, 0}}},
         color, rect, {kind, param, img.FillAmount(), fill});
    End(s, v);
    s.stats.uiItems++;
}

// The text's layout, laid out again only when what it depends on changed.
const TextLayoutResult& LayoutOf(State& s, const Text& text, const Font& font, const UIFrame& f) {
    LaidOutText& c = s.texts[&text];
    c.drawn = s.frames;
    if (c.font != &font || c.text != text.String() || c.fontSize != text.FontSize() || c.rectMin != f.rectMin ||
        c.rectMax != f.rectMax || c.alignment != text.Alignment()) {
        c.font = &font;
        c.text = text.String();
        c.fontSize = text.FontSize();
        c.rectMin = f.rectMin;
        c.rectMax = f.rectMax;
        c.alignment = text.Alignment();
        LayoutText(font, c.text, c.fontSize, c.rectMin, c.rectMax, c.alignment, c.layout);
    }
    return c.layout;
}

void AddText(State& s, const Text& text, const UIDrawItem& item, std::vector<float>& v) {
    const Font* font = Font::Default();
    const glm::vec4 color = text.Color();
    if (!font || color.a <= 0.0f || text.String().empty()) return;
    Begin(s, v, kUiText);
    const UIFrame& f = item.frame;
    const TextLayoutResult& layout = LayoutOf(s, text, *font, f);
    const glm::vec4 params{static_cast<float>(kTextKind), 0.0f, 1.0f, -1.0f};
    for (const GlyphQuad& q : layout.quads) {
        Quad(v,
             {Corner{f.ToScreen(q.min), {q.uvMin.x, q.uvMax.y}, {0, 0}},
              Corner{f.ToScreen({q.min.x, q.max.y}), {q.uvMin.x, q.uvMin.y}, {0, 1}},
              Corner{f.ToScreen(q.max), {q.uvMax.x, q.uvMin.y}, {1, 1}},
              Corner{f.ToScreen({q.max.x, q.min.y}), {q.uvMax.x, q.uvMax.y}, {1, 0}}},
             color, glm::vec2{1.0f}, params);
    }
    End(s, v);
    s.stats.uiItems++;
}

// Layouts of texts not drawn for a while are let go (a text's address may
// be reused by another; its layout is checked before use anyway).
void ForgetOldTexts(State& s) {
    constexpr long long kKeepFrames = 600;
    for (auto it = s.texts.begin(); it != s.texts.end();)
        it = s.frames - it->second.drawn > kKeepFrames ? s.texts.erase(it) : std::next(it);
}

}  // namespace

std::size_t NoCaseHash::operator()(std::string_view s) const {
    // 64-bit FNV-1a, folded where size_t is 32 bits (wasm32).
    std::uint64_t h = 14695981039346656037ull;
    for (char c : s) h = (h ^ static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)))) * 1099511628211ull;
    return static_cast<std::size_t>(sizeof(std::size_t) < sizeof(h) ? h ^ (h >> 32) : h);
}

bool NoCaseEqual::operator()(std::string_view a, std::string_view b) const {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

namespace {

// The next mipmap level of straight RGBA texels: each texel the mean of the
// (up to) four below it. Made here, not by glGenerateMipmap: software GL
// draws each level as a pass of its own, about 60 ms for this atlas at launch.
std::vector<std::uint8_t> HalfSize(const std::vector<std::uint8_t>& src, int width, int height) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    const std::size_t right = width > 1 ? 4 : 0;  // a level one texel wide takes its texel twice
    std::uint8_t* to = out.data();
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* r0 = src.data() + static_cast<std::size_t>(std::min(2 * y, height - 1)) * stride;
        const std::uint8_t* r1 = src.data() + static_cast<std::size_t>(std::min(2 * y + 1, height - 1)) * stride;
        for (int x = 0; x < w; ++x, r0 += 2 * right, r1 += 2 * right)
            for (std::size_t k = 0; k < 4; ++k)
                *to++ = static_cast<std::uint8_t>((r0[k] + r0[k + right] + r1[k] + r1[k + right] + 2u) / 4u);
    }
    return out;
}

}  // namespace

void BuildSpriteAtlas(State& s) {
    if (s.spriteVersion == Sprites::Version()) return;
    s.spriteVersion = Sprites::Version();
    s.spriteRects.clear();
    const auto& bitmaps = Sprites::Bitmaps();
    // Shelf packing, tallest first, kPad texels apart so that the few mipmap
    // levels (pictures are drawn much smaller than painted) never mix
    // neighbours.
    std::vector<const SpriteBitmap*> order;
    for (const auto& b : bitmaps) order.push_back(&b);
    std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->height > b->height; });
    constexpr int kWidth = 2048;
    constexpr int kPad = 8;
    constexpr int kMipLevels = 3;
    int x = kPad, y = kPad, row = 0;
    std::vector<glm::ivec2> at(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (x + order[i]->width + kPad > kWidth) {
            x = kPad;
            y += row + kPad;
            row = 0;
        }
        at[i] = {x, y};
        x += order[i]->width + kPad;
        row = std::max(row, order[i]->height);
    }
    int height = 1;
    while (height < y + row + kPad) height *= 2;
    if (height > 4096) {
        log::Error("the painted sprites do not fit in one atlas; they are not drawn");
        return;
    }
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(kWidth * height * 4), 0);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const SpriteBitmap& b = *order[i];
        for (int r = 0; r < b.height; ++r)
            std::copy_n(b.rgba.begin() + r * b.width * 4, b.width * 4, texels.begin() + ((at[i].y + r) * kWidth + at[i].x) * 4);
        const glm::vec2 texel{1.0f / kWidth, 1.0f / static_cast<float>(height)};
        s.spriteRects[b.name] = {glm::vec2(at[i]) * texel, glm::vec2(at[i] + glm::ivec2(b.width, b.height)) * texel,
                                 glm::vec2(b.width, b.height)};
    }
    if (!s.spriteTexture) glGenTextures(1, &s.spriteTexture);
    glBindTexture(GL_TEXTURE_2D, s.spriteTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    int w = kWidth, h = height;
    for (int level = 1; level <= kMipLevels; ++level) {
        texels = HalfSize(texels, w, h);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kMipLevels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void DrawUi(State& s, glm::ivec2 screen) {
    const std::vector<UIDrawItem>& items = UI::DrawList();
    ForgetOldTexts(s);
    if (items.empty() || !FontReady(s)) return;
    BuildSpriteAtlas(s);
    std::vector<float>& v = s.scratch;
    v.clear();
    s.uiRuns.clear();
    s.uiPieces.clear();
    for (const UIDrawItem& item : items) {
        if (item.graphic->Kind() == GraphicKind::Image) AddImage(s, static_cast<const Image&>(*item.graphic), item, v);
        else AddText(s, static_cast<const Text&>(*item.graphic), item, v);
    }
    if (s.uiPieces.empty()) return;
    GroupRuns(s, v);
    const std::vector<UiRun>& runs = s.uiRuns;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.fontTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, s.spriteTexture);
    glActiveTexture(GL_TEXTURE0);
    const GLint base = s.uiStream.Upload(s.uiVertices.data(), s.uiVertices.size() * sizeof(float));
    const std::size_t total = s.uiVertices.size() / kFloats;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::size_t end = i + 1 < runs.size() ? runs[i + 1].first : total;
        if (end <= runs[i].first || !Ready(s, runs[i].kind)) continue;
        const UiProgram& ui = s.ui[static_cast<std::size_t>(runs[i].kind)];
        glUseProgram(ui.id);
        glUniform2f(ui.screen, static_cast<float>(screen.x), static_cast<float>(screen.y));
        glDrawArrays(GL_TRIANGLES, base + static_cast<GLint>(runs[i].first), static_cast<GLsizei>(end - runs[i].first));
        s.stats.drawCalls++;
    }
    // Behind the loader, the classes this frame does not draw too: texts and
    // pictures often show only once the scene has started.
    if (s.warmUp.active)
        for (UiClass kind : {kUiText, kUiBitmap, kUiShape, kUiFull})
            if (Ready(s, kind)) {
                const UiProgram& ui = s.ui[static_cast<std::size_t>(kind)];
                glUseProgram(ui.id);
                glUniform2f(ui.screen, static_cast<float>(screen.x), static_cast<float>(screen.y));
                glDrawArrays(GL_TRIANGLES, base, 3);
            }
    glBindVertexArray(0);
}

}  // namespace ec::render
