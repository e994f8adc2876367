/*
 * Draws a frame into a framebuffer: the 3D scene, possibly at a reduced size and scaled up, then
 * the UI over it, or plain black when no run is live. One State, made by Init and freed by
 * Shutdown, holds the GL objects for the window and the offscreen screenshots alike. Shader
 * programs are compiled when a draw first asks for them, and MayDraw decides whether that may
 * happen now. WarmUp builds on this: it draws the real frame into a one-pixel viewport under a
 * time budget, and is called again until a pass finds nothing new to compile.
 */
#include "engine/gl/Renderer.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <stb_image_write.h>
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/gl/Font.h"
#include "engine/render/Light.h"
#include "engine/gl/RendererState.h"
#include "engine/gl/Shaders.h"

namespace ec {
namespace render {
namespace {
// The GL objects belong to the window's context, which outlives runs.
std::unique_ptr<State> g_state;
}  // namespace

// Valid only between Init and Shutdown: it dereferences the pointer without a check.
State& S() { return *g_state; }

}  // namespace render

namespace {

using render::State;

GLuint Build(const char* name, const char* vertex, const std::string& fragment) {
    std::string error;
    const GLuint id = gl::MakeProgram(name, vertex, fragment.c_str(), error);
    // Logged once per program, since the callers set `tried` before they build and do not come
    // back here after a failure.
    if (!id) log::Error("{}", error);
    return id;
}

// The fragment source with defines after its version line, which must stay first.
std::string WithDefines(const char* source, const std::string& defines) {
    std::string fragment = source;
    // MakeProgram swaps the version line only when the source begins with it. Defines put before
    // it would leave a second #version behind the prelude.
    fragment.insert(fragment.find('\n') + 1, defines);
    return fragment;
}

}  // namespace

// Behind the loader a program not drawn before waits for a later pass once
// this pass has spent its budget (its first compile may take far longer than
// the budget), but never twice in a row, so each pass or the next gets
// further. Every other frame draws everything it meets.
bool render::MayDraw(State& s, const void* program) {
    // Programs are known by their address, so one must stay at the same place in memory for as
    // long as the State lives.
    WarmUp& w = s.warmUp;
    if (w.drawn.count(program)) return true;
    if (!w.active) {
        w.drawn.insert(program);
        // Counts the first draws that fall outside a warm-up, where the compile holds up a real
        // frame.
        s.stats.coldPrograms++;
        return true;
    }
    const double spent = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w.start).count();
    // With a budget of 8 ms and 12 ms spent, a new program is refused, even as the first of its
    // pass. If that pass got nothing new done, WarmUp sets `waited`, and the next pass lets one
    // through whatever the time; after it firstUses is 1 and the budget counts again.
    if (spent > w.budgetMs && (w.firstUses > 0 || !w.waited)) {
        w.skipped = true;
        return false;
    }
    w.drawn.insert(program);
    ++w.firstUses;
    return true;
}

void render::Viewport(const State& s, glm::ivec2 size) {
    // The draws still go through their programs, which is what a warm-up is for, but they fill a
    // single pixel.
    if (s.warmUp.active) size = glm::ivec2(1);
    glViewport(0, 0, size.x, size.y);
}

render::LitProgram* render::LitFor(State& s, int lights, int features) {
    lights = std::clamp(lights, 0, Light::kMaxLights);
    // The light count takes the low four bits of the key and the features the bits above: 3 lights
    // with feature bits 2 give 3 | 32 = 35. The count must therefore stay below 16.
    render::LitProgram& p = s.lit[lights | features << 4];
    // Drawn blended, a program is a shader variant of its own for software
    // GL, as long to compile: a slot of its own.
    if (!MayDraw(s, glIsEnabled(GL_BLEND) ? static_cast<const void*>(&p.blended) : &p)) return nullptr;
    if (!p.tried) {
        // Set before the build, so that a program which fails is not compiled again each frame;
        // callers then get null.
        p.tried = true;
        p.count = lights;
        // Each light count and feature set is a program of its own, with the choices fixed by
        // defines at compile time instead of tested in the shader.
        std::string defines = "#define LIGHTS " + std::to_string(lights) + "\n";
        for (const auto& [bit, name] : {std::pair{kNoise, "NOISE"}, std::pair{kSkin, "SKIN"}, std::pair{kWet, "WET"},
                                        std::pair{kSheen, "SHEEN"}, std::pair{kHighlight, "HIGHLIGHT"}, std::pair{kUnlit, "UNLIT"}})
            if (features & bit) defines += std::string("#define ") + name + "\n";
        p.id = Build("lit", shaders::kLitVertex, WithDefines(shaders::kLitFragment, defines));
        if (p.id) {
            // Locations are looked up once and kept. A uniform the variant does not use gets -1,
            // which glUniform calls ignore.
            auto lit = [&](const char* n) { return glGetUniformLocation(p.id, n); };
            p.viewProj = lit("uViewProj");
            p.cameraPos = lit("uCameraPos");
            p.lightPos = lit("uLightPos");
            p.lightDir = lit("uLightDir");
            p.lightColor = lit("uLightColor");
            p.lightParams = lit("uLightParams");
            p.ambientSky = lit("uAmbientSky");
            p.ambientGround = lit("uAmbientGround");
            p.fog = lit("uFog");
        }
    }
    return p.id ? &p : nullptr;
}

// Finds a program to draw with at once: the same features and at least as many lights, the nearest
// count first. For 2 lights it tries 2, then 3, and so on up to the maximum. Unlike LitFor it
// compiles nothing, marks nothing as drawn and adds no entry to the map; null means that no such
// program has been drawn yet.
render::LitProgram* render::DrawnLitFor(State& s, int lights, int features) {
    // Read from the GL state, as in LitFor, so the caller sets blending before it asks.
    const bool blended = glIsEnabled(GL_BLEND);
    for (int n = std::max(lights, 0); n <= Light::kMaxLights; ++n) {
        const auto it = s.lit.find(n | features << 4);
        if (it == s.lit.end() || !it->second.id) continue;
        const LitProgram& p = it->second;
        if (s.warmUp.drawn.count(blended ? static_cast<const void*>(&p.blended) : &p)) return &it->second;
    }
    return nullptr;
}

bool render::Ready(State& s, ShadowProgram& p) {
    // Asked before the build, because compiling is the cost a warm-up pass wants to put off.
    if (!MayDraw(s, &p)) return false;
    if (!p.tried) {
        p.tried = true;
        p.id = Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment);
        if (p.id) p.viewProj = glGetUniformLocation(p.id, "uViewProj");
    }
    return p.id != 0;
}

bool render::Ready(State& s, SpriteProgram& p) {
    if (!MayDraw(s, &p)) return false;
    if (!p.tried) {
        p.tried = true;
        p.id = Build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment);
        if (p.id) {
            p.viewProj = glGetUniformLocation(p.id, "uViewProj");
            p.shape = glGetUniformLocation(p.id, "uShape");
        }
    }
    return p.id != 0;
}

bool render::Ready(State& s, UiClass kind) {
    // `kind` picks both the slot here and the define below, so the order of UiClass and that of
    // the list must agree.
    UiProgram& p = s.ui[static_cast<std::size_t>(kind)];
    if (!MayDraw(s, &p)) return false;
    if (!p.tried) {
        p.tried = true;
        const char* const defines[] = {"#define TEXT\n", "#define BITMAP\n", "", "#define FULL\n"};
        p.id = Build("ui", shaders::kUiVertex, WithDefines(shaders::kUiFragment, defines[kind]));
        if (p.id) {
            p.screen = glGetUniformLocation(p.id, "uScreen");
            // glUniform1i acts on the program in use. The sampler units are kept by the program,
            // so setting them once is enough: the font on unit 0, the sprites on unit 1. The
            // program stays in use afterwards.
            glUseProgram(p.id);
            glUniform1i(glGetUniformLocation(p.id, "uFont"), 0);
            glUniform1i(glGetUniformLocation(p.id, "uSprites"), 1);
        }
    }
    return p.id != 0;
}

bool render::FontReady(State& s) {
    if (s.fontUploaded) return true;
    // A warm-up pass does not wait for the font's thread; it notes that something was left out, so
    // WarmUp asks for another pass. Any other frame goes on and waits in Font::Default.
    if (s.warmUp.active && !Font::DefaultReady()) {
        s.warmUp.skipped = true;
        return false;
    }
    s.fontUploaded = true;
    if (const Font* f = Font::Default()) {
        glBindTexture(GL_TEXTURE_2D, s.fontTexture);
        // Rows are one byte per texel, packed. GL's default of 4 would expect padding after each
        // row whose width is not a multiple of four.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, f->AtlasWidth(), f->AtlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE, f->Atlas().data());
    }
    return true;
}

bool render::Ready(State& s, ScaleUpProgram& p) {
    if (!MayDraw(s, &p)) return false;
    if (!p.tried) {
        p.tried = true;
        p.id = Build("scale-up", shaders::kScaleUpVertex, shaders::kScaleUpFragment);
        if (p.id) {
            glUseProgram(p.id);
            glUniform1i(glGetUniformLocation(p.id, "uScene"), 0);
        }
    }
    return p.id != 0;
}

namespace {

// Stand-ins until the UI needs the real ones: no glyph, and a white texel
// for the sprite atlas.
void MakeTextures(State& s) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &s.fontTexture);
    glBindTexture(GL_TEXTURE_2D, s.fontTexture);
    const std::uint8_t none = 0;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &none);
    // GL's default minifying filter needs mipmaps, and without them a texture with one level is
    // incomplete and samples as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenTextures(1, &s.spriteTexture);
    glBindTexture(GL_TEXTURE_2D, s.spriteTexture);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

}  // namespace

void Renderer::Init() {
    // A second call keeps the State there is, with its compiled programs.
    if (render::g_state) return;
    auto s = std::make_unique<State>();
    constexpr std::size_t kSpriteStride = 9 * sizeof(float);
    // Nine floats a vertex: 3 at byte 0, 4 at byte 12 and 2 at byte 28, 36 bytes in all. The
    // offsets and the stride have to change together, and with them the vertex shader's locations
    // and the code that fills the stream.
    s->spriteStream.Create(kSpriteStride, {{0, 3, 0}, {1, 4, 3 * sizeof(float)}, {2, 2, 7 * sizeof(float)}});
    constexpr std::size_t kShadowStride = 7 * sizeof(float);
    s->shadowStream.Create(kShadowStride, {{0, 3, 0}, {1, 2, 3 * sizeof(float)}, {2, 2, 5 * sizeof(float)}});
    // The default, spelt out: instanced meshes read no array there (kLitVertex).
    glVertexAttrib4f(render::kLocalAttribute, 0.0f, 0.0f, 0.0f, 1.0f);
    s->instances.Create();
    // A core profile draws nothing without a vertex array bound, so draws that read no vertex data
    // bind this one.
    glGenVertexArrays(1, &s->emptyVao);
    constexpr std::size_t kUiStride = 16 * sizeof(float);
    // The six attributes take 2 + 2 + 2 + 4 + 2 + 4 = 16 floats, the whole stride of 64 bytes.
    s->uiStream.Create(kUiStride, {{0, 2, 0},
                                   {1, 2, 2 * sizeof(float)},
                                   {2, 2, 4 * sizeof(float)},
                                   {3, 4, 6 * sizeof(float)},
                                   {4, 2, 10 * sizeof(float)},
                                   {5, 4, 12 * sizeof(float)}});
    MakeTextures(*s);
    s->spriteVersion = 0;
    // Stored last, so Ready() turns true only when the streams and textures exist.
    render::g_state = std::move(s);
}

void Renderer::Shutdown() {
    // Needs the GL context still current, since what follows deletes GL objects. A second call
    // returns here.
    if (!render::g_state) return;
    State& s = *render::g_state;
    render::ReleaseMeshes(s, true);
    s.statics.Release();
    if (s.sceneFbo) glDeleteFramebuffers(1, &s.sceneFbo);
    if (s.sceneColour) glDeleteTextures(1, &s.sceneColour);
    if (s.sceneDepth) glDeleteRenderbuffers(1, &s.sceneDepth);
    if (s.emptyVao) glDeleteVertexArrays(1, &s.emptyVao);
    // Called by hand because a StreamBuffer's vertex array is freed only by Destroy. The ids are
    // zero afterwards, so the destructors run by the reset below make no GL calls for them.
    s.spriteStream.Destroy();
    s.shadowStream.Destroy();
    s.uiStream.Destroy();
    s.instances.Destroy();
    s.frameFences.Destroy();
    for (GLuint* t : {&s.fontTexture, &s.spriteTexture})
        if (*t) glDeleteTextures(1, t);
    for (GLuint p : {s.shadow.id, s.sprite.id, s.scaleUp.id})
        if (p) glDeleteProgram(p);
    for (const render::UiProgram& p : s.ui)
        if (p.id) glDeleteProgram(p.id);
    for (const auto& [key, p] : s.lit)
        if (p.id) glDeleteProgram(p.id);
    render::g_state.reset();
}

bool Renderer::Ready() { return render::g_state != nullptr; }

void Renderer::SetDrawableSize(glm::ivec2 size) {
    // At least one pixel each way, so a window of 0x0 counts as 1x1 and the render targets never
    // get an empty size. Before Init the size is dropped, so it has to be set after it.
    if (render::g_state) render::g_state->drawable = glm::max(size, glm::ivec2(1));
}

glm::ivec2 Renderer::DrawableSize() { return render::g_state ? render::g_state->drawable : glm::ivec2(0); }

void Renderer::DrawFrame() { DrawInto(0); }

bool Renderer::WarmUp(double budgetMilliseconds) {
    // With no State there is nothing to warm up, and true ends the caller's loop.
    if (!render::g_state) return true;
    State& s = *render::g_state;
    render::WarmUp& w = s.warmUp;
    w.active = true;
    w.skipped = false;
    w.firstUses = 0;
    w.budgetMs = budgetMilliseconds;
    w.start = std::chrono::steady_clock::now();
    // The first pass begins with the smallest program, alone: software GL's
    // first compile also starts its compiler, a cost of its own.
    if (w.drawn.empty() && render::Ready(s, s.scaleUp)) {
        // Ready has already counted this as the pass's first use, so once the budget is spent the
        // other programs wait for the next pass. The draw itself is needed too: a driver may put
        // off part of the compile until then.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, 1, 1);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glUseProgram(s.scaleUp.id);
        glBindVertexArray(s.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
    }
    DrawInto(0);
    // Cleared before returning, or the next normal frame would be drawn into one pixel and could
    // leave things out.
    w.active = false;
    // True when the pass refused something and got nothing new done; MayDraw then lets one program
    // through in the next pass even if the budget is gone.
    w.waited = w.skipped && w.firstUses == 0;
    // Done only after a pass that drew everything it met with programs already used. The pass that
    // compiles the last one still returns false, and the one after it confirms.
    return !w.skipped && w.firstUses == 0;
}

void Renderer::DrawLoader(glm::vec3 colour) {
    // One clear of the whole framebuffer: software GL draws a clipped clear
    // as a quad, with a shader of its own to build.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Clears obey the scissor test but not the viewport, so the one-pixel viewport of a warm-up
    // pass does no harm here.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(colour.r, colour.g, colour.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

namespace {
// The 3D view into `framebuffer`: directly, or at the main camera's render
// scale into a smaller target scaled up onto it.
void DrawSceneScaled(State& s, GLuint framebuffer) {
    const Camera* cam = Camera::Main();
    const float scale = cam ? std::clamp(cam->renderScale, 0.5f, 1.0f) : 1.0f;
    // Rounded to the nearest pixel: 1921x1081 at 0.5 gives 960.5 and 540.5, plus 0.5 each, so
    // 961x541.
    const glm::ivec2 size = glm::max(glm::ivec2(glm::vec2(s.drawable) * scale + 0.5f), glm::ivec2(1));
    // On a tiny window the rounding can give the full size back; the extra target would then gain
    // nothing. DrawInto has already bound the framebuffer and set the viewport for the direct
    // path.
    if (scale >= 1.0f || size == s.drawable) {
        render::DrawScene(s, s.drawable);
        return;
    }
    // The target is kept between frames. A new size gives the same texture and renderbuffer new
    // storage; the names are made only once.
    if (size != s.sceneSize || !s.sceneFbo) {
        if (!s.sceneFbo) {
            glGenFramebuffers(1, &s.sceneFbo);
            glGenTextures(1, &s.sceneColour);
            glGenRenderbuffers(1, &s.sceneDepth);
        }
        glBindTexture(GL_TEXTURE_2D, s.sceneColour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, s.sceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, s.sceneFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.sceneColour, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, s.sceneDepth);
        s.sceneSize = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, s.sceneFbo);
    render::Viewport(s, size);
    render::DrawScene(s, size);
    // The scene went to the smaller target, so the framebuffer and viewport are put back before
    // the scaling, and for the UI that follows.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    render::Viewport(s, s.drawable);
    // In a warm-up pass the program may have to wait; the scaling is then left out of this pass.
    if (!render::Ready(s, s.scaleUp)) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(s.scaleUp.id);
    // Unit 0 is where Ready pointed uScene. The linear filter set on the texture does the
    // smoothing between its pixels.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.sceneColour);
    glBindVertexArray(s.emptyVao);
    // Three vertices with no attributes: the vertex shader has to place them by their number
    // alone.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    s.stats.drawCalls++;
}
}  // namespace

void Renderer::DrawInto(unsigned framebuffer) {
    if (!render::g_state) return;
    State& s = *render::g_state;
    const auto start = std::chrono::steady_clock::now();
    // The numbers start anew here, so Stats() describes the latest frame, including a
    // screenshot's.
    s.stats = RenderStats{};
    // Before any stream is written: this may wait until the GPU has finished with the region that
    // the writes below go into.
    const int region = s.frameFences.Begin();
    for (gl::StreamBuffer* stream : {&s.spriteStream, &s.shadowStream, &s.uiStream}) stream->Begin(region);
    s.instances.Begin(region);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    render::Viewport(s, s.drawable);
    glDisable(GL_SCISSOR_TEST);
    if (RunState::Live()) {
        DrawSceneScaled(s, framebuffer);
        const auto ui = std::chrono::steady_clock::now();
        s.stats.sceneMilliseconds = std::chrono::duration<double, std::milli>(ui - start).count();
        // Copied before the UI adds its own draws, so the UI's share is drawCalls minus this.
        s.stats.sceneDrawCalls = s.stats.drawCalls;
        render::DrawUi(s, Input::ScreenSize());
        s.stats.uiMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - ui).count();
    } else {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glUseProgram(0);
    // After the frame's last draw, because a fence covers only the commands issued before it.
    // Fenced earlier, the region could be overwritten while a later draw still reads it.
    s.frameFences.End();
    // Meshes of objects gone for a while give their buffers back.
    if (++s.frames % 300 == 0) render::ReleaseMeshes(s, false);
    // CPU time from the start of the frame, with any wait for the fence in it; the GPU may still
    // be drawing.
    s.stats.submitMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

namespace {
// Reads the bound framebuffer's pixels, top row first.
void ReadPixels(glm::ivec2 size, GLenum buffer, std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The caller names the buffer, since the window's picture is in GL_BACK and an offscreen
    // target's in its colour attachment.
    glReadBuffer(buffer);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL reads from the bottom row up; images start at the top.
    rgba.resize(raw.size());
    // Four bytes a pixel. With a height of 3, output row 0 comes from raw row 2, row 1 from row 1
    // and row 2 from row 0.
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    for (int y = 0; y < size.y; ++y)
        std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(size.y - 1 - y) * row), row,
                    rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window is opaque
}

bool WritePng(const std::filesystem::path& path, glm::ivec2 size, const std::vector<std::uint8_t>& rgba) {
    if (!stbi_write_png(path.string().c_str(), size.x, size.y, 4, rgba.data(), size.x * 4)) {
        log::Error("the screenshot could not be written to '{}'", path.string());
        return false;
    }
    return true;
}
}  // namespace

bool Renderer::Capture(std::vector<std::uint8_t>& rgba, glm::ivec2& size) {
    if (!render::g_state) return false;
    // Empties the queue of earlier errors, so that the check at the end answers only for this
    // capture.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Draws afresh instead of reading what is on screen: after a buffer swap the contents of the
    // back buffer are undefined.
    DrawFrame();
    size = render::g_state->drawable;
    ReadPixels(size, GL_BACK, rgba);
    return glGetError() == GL_NO_ERROR;
}

bool Renderer::ScreenshotAt(glm::ivec2 size, const std::filesystem::path& path) {
    if (!render::g_state) {
        log::Error("no screenshot: there is no window to draw in");
        return false;
    }
    // At the upper limit the picture takes 8192 * 8192 * 4 bytes, 256 MiB, and ReadPixels holds it
    // twice while it turns the rows over.
    if (size.x < 1 || size.y < 1 || size.x > 8192 || size.y > 8192) {
        log::Error("no screenshot at {}x{}: the size is out of range", size.x, size.y);
        return false;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    // An offscreen target of that size; the UI is laid out for it too.
    GLuint fbo = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    // Renderbuffers will do, as the picture is only read back and never sampled as a texture.
    glGenRenderbuffers(1, &colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    std::vector<std::uint8_t> rgba;
    if (ok) {
        State& s = *render::g_state;
        const glm::ivec2 drawable = s.drawable;
        const glm::ivec2 screen = Input::ScreenSize();
        // Both sizes change together, the drawable for the scene and the screen size for the UI's
        // layout. They are put back after the read, or the window's next frame would be laid out
        // for the screenshot.
        s.drawable = size;
        Input::SetScreenSize(size);
        DrawInto(fbo);
        ReadPixels(size, GL_COLOR_ATTACHMENT0, rgba);
        s.drawable = drawable;
        Input::SetScreenSize(screen);
        ok = glGetError() == GL_NO_ERROR;
    }
    // The window's framebuffer is bound again before the target goes, on the failure path as well.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &depth);
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &fbo);
    if (!ok) {
        log::Error("no screenshot at {}x{}: the offscreen target failed", size.x, size.y);
        return false;
    }
    return WritePng(path, size, rgba);
}

bool Renderer::Screenshot(const std::filesystem::path& path) {
    std::vector<std::uint8_t> rgba;
    glm::ivec2 size{0};
    if (!Capture(rgba, size)) {
        log::Error("no screenshot: there is no window to draw in");
        return false;
    }
    return WritePng(path, size, rgba);
}

const RenderStats& Renderer::Stats() {
    // Returned when there is no State, so the reference can be read at any time. One into the
    // State changes with the next frame and ends at Shutdown, so copy the numbers to keep them.
    static const RenderStats none;
    return render::g_state ? render::g_state->stats : none;
}

}  // namespace ec
