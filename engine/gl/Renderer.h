// Draws the running scene into the current GL context: the 3D view of the
// main camera (opaque meshes, then transparent meshes far to near, lines,
// particles), then the UI canvases on top in their draw order. The window
// makes the context and calls Init; the engine's render phase calls
// DrawFrame. Without Init (headless runs) every call does nothing.
//
//   ec::Renderer::DrawFrame();                 // each frame, then Window::Present()
//   ec::Renderer::Screenshot("room.png");      // draws a frame and writes it as PNG
//
// Not here: the window, swapping buffers, the debug console (Window.h).
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>
#include <glm/glm.hpp>

namespace ec {

struct RenderStats {
    int drawCalls = 0;
    int sceneDrawCalls = 0;  // of which the 3D view's (the rest: the UI's)
    int meshes = 0;  // mesh renderers drawn (after culling), instanced in fewer draw calls
    int culled = 0;
    int triangles = 0;
    int lines = 0;
    int particles = 0;
    int contactShadows = 0;
    int uiItems = 0;
    int coldPrograms = 0;  // shader programs drawn for the first time (built, compiled), behind no loader
    double submitMilliseconds = 0.0;  // CPU time of the last DrawFrame
    double sceneMilliseconds = 0.0;   // of which the 3D view
    double uiMilliseconds = 0.0;      // and the canvases
};

class Renderer {
public:
    // Needs a current OpenGL 3.3 core context. Builds nothing yet: each
    // shader program is built on its first use (a fault is logged then, once).
    static void Init();
    static void Shutdown();
    static bool Ready();

    // The framebuffer's size in pixels (the window tells it on resize).
    static void SetDrawableSize(glm::ivec2 size);
    static glm::ivec2 DrawableSize();

    static void DrawFrame();

    // The first frames of a launch, behind a loader. The driver builds the
    // programs a frame uses (and software GL compiles each one's variant on
    // its first draw), which at launch takes more than a frame may. A warm-up
    // pass draws the frame into one pixel, builds what it meets (and every UI
    // shader class) while it has run for less than `budgetMilliseconds`, and
    // leaves the rest for the next pass (after a pass that built nothing, the
    // next builds at least one); true when a pass met nothing new, and the
    // next frame can be drawn in full. Draw the loader over it before
    // presenting.
    static bool WarmUp(double budgetMilliseconds);
    // The loader: the framebuffer in one colour, one clear (nothing to
    // build), the frame a launch shows first. Needs a context, not Init.
    static void DrawLoader(glm::vec3 colour);
    // Draws a frame and writes it to a PNG file. False (and one error line)
    // without a context or when the file cannot be written.
    static bool Screenshot(const std::filesystem::path& path);
    // Draws a frame at another size (offscreen, the UI laid out for it) and
    // writes it to a PNG file: store-page screenshots.
    static bool ScreenshotAt(glm::ivec2 size, const std::filesystem::path& path);
    // Draws a frame and reads it back: RGBA, row 0 at the top.
    static bool Capture(std::vector<std::uint8_t>& rgba, glm::ivec2& size);

    static const RenderStats& Stats();

private:
    static void DrawInto(unsigned framebuffer);
};

}  // namespace ec
