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

State& S() { return *g_state; }

}  // namespace render

namespace {

using render::State;

bool BuildLit(render::LitProgram& p, int lights, int features, std::string& error) {
    p.tried = true;
    // The defines go in after the version line, which must stay first.
    std::string defines = "#define LIGHTS " + std::to_string(lights) + "\n";
    for (const auto& [bit, name] : {std::pair{render::kNoise, "NOISE"}, std::pair{render::kSkin, "SKIN"}, std::pair{render::kWet, "WET"},
                                    std::pair{render::kSheen, "SHEEN"}, std::pair{render::kHighlight, "HIGHLIGHT"},
                                    std::pair{render::kUnlit, "UNLIT"}})
        if (features & bit) defines += std::string("#define ") + name + "\n";
    std::string fragment = shaders::kLitFragment;
    fragment.insert(fragment.find('\n') + 1, defines);
    p.id = gl::MakeProgram("lit", shaders::kLitVertex, fragment.c_str(), error);
    if (!p.id) return false;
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
    return true;
}

bool BuildPrograms(State& s, std::string& error) {
    if (!BuildLit(s.lit[0], 0, 0, error)) return false;  // the shader's faults show at start

    s.shadow.id = gl::MakeProgram("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error);
    if (!s.shadow.id) return false;
    s.shadow.viewProj = glGetUniformLocation(s.shadow.id, "uViewProj");

    s.sprite.id = gl::MakeProgram("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, error);
    if (!s.sprite.id) return false;
    s.sprite.viewProj = glGetUniformLocation(s.sprite.id, "uViewProj");
    s.sprite.shape = glGetUniformLocation(s.sprite.id, "uShape");

    const char* const classes[] = {"#define TEXT\n", "#define BITMAP\n", "", "#define FULL\n"};
    for (std::size_t k = 0; k < s.ui.size(); ++k) {
        render::UiProgram& ui = s.ui[k];
        std::string fragment = shaders::kUiFragment;
        fragment.insert(fragment.find('\n') + 1, classes[k]);
        ui.id = gl::MakeProgram("ui", shaders::kUiVertex, fragment.c_str(), error);
        if (!ui.id) return false;
        ui.screen = glGetUniformLocation(ui.id, "uScreen");
        ui.font = glGetUniformLocation(ui.id, "uFont");
        ui.sprites = glGetUniformLocation(ui.id, "uSprites");
        glUseProgram(ui.id);
        glUniform1i(ui.font, 0);
        glUniform1i(ui.sprites, 1);
    }
    s.scaleUp.id = gl::MakeProgram("scale-up", shaders::kScaleUpVertex, shaders::kScaleUpFragment, error);
    if (!s.scaleUp.id) return false;
    s.scaleUp.scene = glGetUniformLocation(s.scaleUp.id, "uScene");
    glUseProgram(s.scaleUp.id);
    glUniform1i(s.scaleUp.scene, 0);
    glUseProgram(0);
    return true;
}

}  // namespace

render::LitProgram* render::LitFor(State& s, int lights, int features) {
    lights = std::clamp(lights, 0, Light::kMaxLights);
    render::LitProgram& p = s.lit[lights | features << 4];
    if (!p.tried) {
        std::string error;
        if (!BuildLit(p, lights, features, error)) log::Error("{}", error);
    }
    return p.id ? &p : nullptr;
}

namespace {

void MakeFontTexture(State& s) {
    glGenTextures(1, &s.fontTexture);
    glBindTexture(GL_TEXTURE_2D, s.fontTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (const Font* f = Font::Default()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, f->AtlasWidth(), f->AtlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE, f->Atlas().data());
    } else {
        const std::uint8_t none = 0;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &none);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Until code paints sprites, a white texel stands in for the atlas.
    glGenTextures(1, &s.spriteTexture);
    glBindTexture(GL_TEXTURE_2D, s.spriteTexture);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

}  // namespace

bool Renderer::Init(std::string& error) {
    if (render::g_state) return true;
    auto s = std::make_unique<State>();
    if (!BuildPrograms(*s, error)) return false;
    constexpr std::size_t kSpriteStride = 9 * sizeof(float);
    s->spriteStream.Create(kSpriteStride, {{0, 3, 0}, {1, 4, 3 * sizeof(float)}, {2, 2, 7 * sizeof(float)}});
    constexpr std::size_t kShadowStride = 7 * sizeof(float);
    s->shadowStream.Create(kShadowStride, {{0, 3, 0}, {1, 2, 3 * sizeof(float)}, {2, 2, 5 * sizeof(float)}});
    // The default, spelt out: instanced meshes read no array there (kLitVertex).
    glVertexAttrib4f(render::kLocalAttribute, 0.0f, 0.0f, 0.0f, 1.0f);
    s->instances.Create();
    glGenVertexArrays(1, &s->emptyVao);
    constexpr std::size_t kUiStride = 16 * sizeof(float);
    s->uiStream.Create(kUiStride, {{0, 2, 0},
                                   {1, 2, 2 * sizeof(float)},
                                   {2, 2, 4 * sizeof(float)},
                                   {3, 4, 6 * sizeof(float)},
                                   {4, 2, 10 * sizeof(float)},
                                   {5, 4, 12 * sizeof(float)}});
    MakeFontTexture(*s);
    s->spriteVersion = 0;
    render::g_state = std::move(s);
    return true;
}

void Renderer::Shutdown() {
    if (!render::g_state) return;
    State& s = *render::g_state;
    render::ReleaseMeshes(s, true);
    s.statics.Release();
    if (s.sceneFbo) glDeleteFramebuffers(1, &s.sceneFbo);
    if (s.sceneColour) glDeleteTextures(1, &s.sceneColour);
    if (s.sceneDepth) glDeleteRenderbuffers(1, &s.sceneDepth);
    if (s.emptyVao) glDeleteVertexArrays(1, &s.emptyVao);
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
    if (render::g_state) render::g_state->drawable = glm::max(size, glm::ivec2(1));
}

glm::ivec2 Renderer::DrawableSize() { return render::g_state ? render::g_state->drawable : glm::ivec2(0); }

void Renderer::DrawFrame() { DrawInto(0); }

namespace {
// The 3D view into `framebuffer`: directly, or at the main camera's render
// scale into a smaller target scaled up onto it.
void DrawSceneScaled(State& s, GLuint framebuffer) {
    const Camera* cam = Camera::Main();
    const float scale = cam ? std::clamp(cam->renderScale, 0.5f, 1.0f) : 1.0f;
    const glm::ivec2 size = glm::max(glm::ivec2(glm::vec2(s.drawable) * scale + 0.5f), glm::ivec2(1));
    if (scale >= 1.0f || size == s.drawable) {
        render::DrawScene(s, s.drawable);
        return;
    }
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
    glViewport(0, 0, size.x, size.y);
    render::DrawScene(s, size);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, s.drawable.x, s.drawable.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(s.scaleUp.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.sceneColour);
    glBindVertexArray(s.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    s.stats.drawCalls++;
}
}  // namespace

void Renderer::DrawInto(unsigned framebuffer) {
    if (!render::g_state) return;
    State& s = *render::g_state;
    const auto start = std::chrono::steady_clock::now();
    s.stats = RenderStats{};
    const int region = s.frameFences.Begin();
    for (gl::StreamBuffer* stream : {&s.spriteStream, &s.shadowStream, &s.uiStream}) stream->Begin(region);
    s.instances.Begin(region);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, s.drawable.x, s.drawable.y);
    glDisable(GL_SCISSOR_TEST);
    if (RunState::Live()) {
        DrawSceneScaled(s, framebuffer);
        const auto ui = std::chrono::steady_clock::now();
        s.stats.sceneMilliseconds = std::chrono::duration<double, std::milli>(ui - start).count();
        s.stats.sceneDrawCalls = s.stats.drawCalls;
        render::DrawUi(s, Input::ScreenSize());
        s.stats.uiMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - ui).count();
    } else {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glUseProgram(0);
    s.frameFences.End();
    // Meshes of objects gone for a while give their buffers back.
    if (++s.frames % 300 == 0) render::ReleaseMeshes(s, false);
    s.stats.submitMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

namespace {
// Reads the bound framebuffer's pixels, top row first.
void ReadPixels(glm::ivec2 size, GLenum buffer, std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(buffer);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL reads from the bottom row up; images start at the top.
    rgba.resize(raw.size());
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
    while (glGetError() != GL_NO_ERROR) {
    }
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
    if (size.x < 1 || size.y < 1 || size.x > 8192 || size.y > 8192) {
        log::Error("no screenshot at {}x{}: the size is out of range", size.x, size.y);
        return false;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    // An offscreen target of that size; the UI is laid out for it too.
    GLuint fbo = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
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
        s.drawable = size;
        Input::SetScreenSize(size);
        DrawInto(fbo);
        ReadPixels(size, GL_COLOR_ATTACHMENT0, rgba);
        s.drawable = drawable;
        Input::SetScreenSize(screen);
        ok = glGetError() == GL_NO_ERROR;
    }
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
    static const RenderStats none;
    return render::g_state ? render::g_state->stats : none;
}

}  // namespace ec
