// The renderer's GL objects and per-frame scratch, shared by its passes
// (SceneDraw.cpp: the 3D view; UiDraw.cpp: the canvases). Internal to
// engine/gl.
#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include <glm/glm.hpp>
#include "engine/gl/GlUtil.h"
#include "engine/gl/Renderer.h"
#include "engine/gl/StaticBatches.h"
#include "engine/gl/TextLayout.h"

namespace ec {

struct MeshData;
struct Material;
class BlendShapes;
class Font;
class Text;

namespace render {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::weak_ptr<const MeshData> source;
    // Blended copies: whose weights, and which of their versions is uploaded.
    std::weak_ptr<void> owner;
    const MeshData* mesh = nullptr;
    std::uint64_t version = 0;
    std::vector<float> scratch;
};

struct LitProgram {
    GLuint id = 0;
    bool tried = false;
    std::uint64_t sceneSet = 0;   // the scene draw whose camera, ambient and fog it holds
    std::uint64_t lightsSet = 0;  // the scene draw whose lights it holds
    unsigned lights = 0;          // which of that draw's (a bit per light)
    int count = 0;  // the lights its loop takes
    char blended = 0;  // its slot for draws with blending (see MayDraw)
    GLint viewProj, cameraPos, lightPos, lightDir, lightColor, lightParams, ambientSky, ambientGround, fog;
};
struct ShadowProgram {
    GLuint id = 0;
    bool tried = false;
    GLint viewProj;
};
struct SpriteProgram {
    GLuint id = 0;
    bool tried = false;
    GLint viewProj, shape;
};
struct ScaleUpProgram {
    GLuint id = 0;
    bool tried = false;
};
struct UiProgram {
    GLuint id = 0;
    bool tried = false;
    GLint screen;
};
// The UI shader's classes, cheapest first (see kUiFragment).
enum UiClass : int { kUiText = 0, kUiBitmap = 1, kUiShape = 2, kUiFull = 3 };

struct SpriteRect {
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
    glm::vec2 size{0.0f};
};
// Sprite names ignore case; looked up by view, so a lookup allocates nothing.
struct NoCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const;
};
struct NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// Quads in a row that one UI program draws, from `first` (vertices).
struct UiRun {
    UiClass kind;
    std::size_t first;
};
// One graphic's quads (an image, or a text's glyphs): its class, its vertices
// in the frame's scratch and the screen box they cover; `run` is the draw it
// joins.
struct UiPiece {
    UiClass kind;
    std::size_t first, count;
    glm::vec2 min, max;
    std::size_t run;
};

// A text's layout, kept while what it was laid out from stays the same.
struct LaidOutText {
    std::string text;
    const Font* font = nullptr;
    float fontSize = 0.0f;
    glm::vec2 rectMin{0.0f}, rectMax{0.0f};
    TextAlignment alignment = TextAlignment::MiddleCenter;
    long long drawn = 0;  // the last frame that drew it
    TextLayoutResult layout;
};

// A warm-up pass (Renderer::WarmUp): the programs drawn in some pass so
// far, and what this pass spent.
struct WarmUp {
    bool active = false;
    bool skipped = false;  // this pass left a program, or the font, for the next
    int firstUses = 0;     // programs first drawn in this pass
    bool waited = false;   // the last pass built nothing, its budget spent before
    double budgetMs = 0.0;
    std::chrono::steady_clock::time_point start;
    std::unordered_set<const void*> drawn;  // by any frame
};

struct State {
    // The lit programs by number of lights and material features (see
    // LitFor), made on first use.
    std::unordered_map<int, LitProgram> lit;
    std::uint64_t sceneDraws = 0;
    int preparedLoad = -1;  // the scene load whose meshes have their buffers (SceneManager::LoadCount)
    ShadowProgram shadow;
    SpriteProgram sprite;
    std::array<UiProgram, 4> ui;  // by UiClass
    ScaleUpProgram scaleUp;
    GLuint emptyVao = 0;  // for draws without vertex data
    gl::FrameFences frameFences;  // the streams' frames in flight
    gl::RingBuffer instances;     // the frame's per-instance mesh data
    std::size_t instanceBase = 0;  // where this frame's instances start in it
    gl::StreamBuffer shadowStream;  // contact shadows: pos3 uv2 params2
    gl::StreamBuffer spriteStream;  // lines and particles: pos3 colour4 uv2
    gl::StreamBuffer uiStream;      // see UiDraw.cpp
    GLuint fontTexture = 0;
    bool fontUploaded = false;
    GLuint spriteTexture = 0;
    std::uint64_t spriteVersion = 0;
    std::unordered_map<std::string, SpriteRect, NoCaseHash, NoCaseEqual> spriteRects;
    std::unordered_map<const Text*, LaidOutText> texts;
    std::vector<UiRun> uiRuns;
    std::vector<UiPiece> uiPieces;
    std::vector<float> uiVertices;  // the pieces in draw order
    std::unordered_map<const MeshData*, GpuMesh> meshes;
    std::unordered_map<const BlendShapes*, GpuMesh> blended;
    StaticBatches statics;
    glm::ivec2 drawable{540, 960};
    // The scaled 3D view's target (Camera::renderScale below 1): a texture
    // that one triangle scales up in the screen's own pass (software GL
    // rasterises a blit as a pass of its own: one more wait a frame).
    GLuint sceneFbo = 0, sceneColour = 0, sceneDepth = 0;
    glm::ivec2 sceneSize{0};
    RenderStats stats;
    WarmUp warmUp;
    long long frames = 0;
    std::vector<float> scratch;
};

State& S();

// Parts of the lit shader: each set in use is a program of its own (software
// GL runs every branch of a shader for every pixel). See FeaturesOf.
enum LitFeature : int { kNoise = 1, kSkin = 2, kWet = 4, kSheen = 8, kHighlight = 16, kUnlit = 32 };
// The lit program's parts a material needs.
int FeaturesOf(const Material& m);
// The material as the lit shader reads it (locations 9 to 13: colour,
// emission, surface, highlight, skin), in linear colour.
inline constexpr std::size_t kMaterialFloats = 20;
void WriteMaterial(const Material& m, float highlight, float* out);
// The lit shader's object-space position of merged vertices (aLocal).
inline constexpr GLuint kLocalAttribute = 14;
// The lit program for that many lights (0 to 8, its loop unrolled) and
// features, built on first use; null (logged once) if it does not build, or
// while a warm-up pass leaves it for the next (see MayDraw).
LitProgram* LitFor(State& s, int lights, int features);
// The drawn lit program (blended or not, as GL is now) with these features
// and the fewest lights, at least `lights`; null if there is none. Extra
// lights given no colour add exactly nothing, so it draws the same pixels
// without the stall of building another program.
LitProgram* DrawnLitFor(State& s, int lights, int features);
// The other programs the same way: true when `p` is built and may draw now.
bool Ready(State& s, ShadowProgram& p);
bool Ready(State& s, SpriteProgram& p);
bool Ready(State& s, ScaleUpProgram& p);
bool Ready(State& s, UiClass kind);
// False only in a warm-up pass that has spent its budget, for a program no
// pass has drawn yet (`program` is its slot in State). Counts the programs
// other frames draw for the first time (RenderStats::coldPrograms).
bool MayDraw(State& s, const void* program);
// glViewport, but a warm-up pass draws everything into one pixel: the same
// draws and states (so the same shader variants), next to no pixels, and
// clears that stay whole (software GL draws a clipped clear as a quad, with a
// shader of its own).
void Viewport(const State& s, glm::ivec2 size);
// The font's atlas is in fontTexture; false while a warm-up pass finds the
// font still loading.
bool FontReady(State& s);
void DrawScene(State& s, glm::ivec2 viewport);
void DrawUi(State& s, glm::ivec2 viewport);
void ReleaseMeshes(State& s, bool all);
void BuildSpriteAtlas(State& s);

}  // namespace render
}  // namespace ec
