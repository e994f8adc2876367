#include "engine/window/Window.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <utility>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include "engine/core/Time.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/core/Trace.h"
#include "engine/input/FingerIds.h"
#include "engine/input/Input.h"
#include "engine/gl/GlUtil.h"
#include "engine/gl/Renderer.h"
#include "engine/window/CanvasScale.h"

namespace ec {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMouseFinger = 0;
constexpr double kThreeFingerTapSeconds = 0.6;

struct WindowState {
    WindowConfig config;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool imgui = false;
    bool closeRequested = false;
    bool minimized = false;
    bool mouseDown = false;
    FingerIds fingers{0};
    int touchCount = 0;
    int gesturePeak = 0;
    Uint32 gestureStartMs = 0;  // SDL event time of the first finger
    bool debugVisible = false;
    bool consoleEscape = false;  // the Escape that closed the console is not the game's
    Clock::time_point nextFrame{};
    Clock::time_point lastFrame{};
    bool paced = false;
    double presentMilliseconds = 0.0;
#ifdef __EMSCRIPTEN__
    CanvasScale canvasScale;
#endif
};

std::unique_ptr<WindowState> g_window;
// Set by the debug console layer whenever it likes, window or not.
std::function<void()> g_debugUi;

// SDL warns on every start when XDG_RUNTIME_DIR is missing (containers, CI).
void EnsureRuntimeDir() {
#ifdef __EMSCRIPTEN__
    return;
#endif
    if (std::getenv("XDG_RUNTIME_DIR")) return;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ear-clinic-runtime-" + std::to_string(::getuid()));
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    ::chmod(dir.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 0);
}

bool Running() { return RunState::Live(); }

#ifdef __EMSCRIPTEN__
constexpr const char* kCanvas = "#canvas";
#endif

// The pixels drawn. In a page the canvas's own size: SDL sizes it at one
// pixel per CSS pixel, and SyncCanvas sets the pixels per CSS pixel.
glm::ivec2 DrawablePixels(const WindowState& w) {
    int dw = 0, dh = 0;
#ifdef __EMSCRIPTEN__
    (void)w;
    emscripten_get_canvas_element_size(kCanvas, &dw, &dh);
#else
    SDL_GL_GetDrawableSize(w.window, &dw, &dh);
#endif
    return {dw, dh};
}

void UpdateSizes(WindowState& w) {
    const glm::ivec2 d = DrawablePixels(w);
    Renderer::SetDrawableSize(d);
    if (Running()) Input::SetScreenSize(d);
    if (w.imgui) ImGui::GetIO().FontGlobalScale = std::max(1.0f, static_cast<float>(d.y) / 960.0f);
}

#ifdef __EMSCRIPTEN__
glm::dvec2 CanvasCssSize() {
    double cw = 0.0, ch = 0.0;
    emscripten_get_element_css_size(kCanvas, &cw, &ch);
    return {cw, ch};
}

// Gives the canvas the pixels CanvasScale asks for (after SDL's own resize,
// a change of the device's ratio, or a step down for long frames).
void SyncCanvas(WindowState& w) {
    const glm::dvec2 css = CanvasCssSize();
    const double ratio = w.canvasScale.Ratio(css, emscripten_get_device_pixel_ratio());
    const glm::ivec2 want = glm::max(glm::ivec2(glm::round(css * ratio)), glm::ivec2(1));
    if (DrawablePixels(w) == want) return;
    emscripten_set_canvas_element_size(kCanvas, want.x, want.y);
    UpdateSizes(w);
}
#endif

// Window coordinates (top-left origin, points) to drawable pixels from the bottom-left.
glm::vec2 MousePixel(const WindowState& w, int x, int y) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(w.window, &ww, &wh);
    const glm::vec2 d(DrawablePixels(w));
    const float sx = d.x / static_cast<float>(std::max(ww, 1));
    const float sy = d.y / static_cast<float>(std::max(wh, 1));
    return {static_cast<float>(x) * sx, static_cast<float>(wh - y) * sy};
}

glm::vec2 TouchPixel(const WindowState& w, float nx, float ny) {
    const glm::vec2 d(DrawablePixels(w));
    return {nx * d.x, (1.0f - ny) * d.y};
}

void CancelInput(WindowState& w) {
    // Forgets both the pointers and the half-made gesture, because their release events may never
    // reach this window. With the peak back at 0, a finger lifted later cannot toggle the console.
    w.mouseDown = false;
    w.fingers.Clear();
    w.touchCount = 0;
    w.gesturePeak = 0;
    if (Running()) Input::CancelAllFingers();
}

void SetPaused(WindowState& w, bool paused) {
    if (w.minimized == paused) return;
    w.minimized = paused;
    if (paused) CancelInput(w);
    if (Running() && w.config.notices.pause) w.config.notices.pause(paused);
}

void SetFocused(WindowState& w, bool focused) {
    if (!focused) CancelInput(w);
    if (Running() && w.config.notices.focus) w.config.notices.focus(focused);
}

void OnWindowEvent(WindowState& w, const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateSizes(w); break;
#ifndef __EMSCRIPTEN__  // the page's visibility is handled as it happens (see OnVisibility)
        case SDL_WINDOWEVENT_MINIMIZED: SetPaused(w, true); break;
        case SDL_WINDOWEVENT_HIDDEN:
            if (!w.config.hidden) SetPaused(w, true);  // a window opened hidden is not paused
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED: SetPaused(w, false); break;
#endif
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocused(w, true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: SetFocused(w, false); break;
        case SDL_WINDOWEVENT_CLOSE:
            w.closeRequested = true;
            if (Running() && w.config.notices.quit) w.config.notices.quit();
            break;
        default: break;
    }
}

// A quick tap of three fingers toggles the console: all three down, then all
// up, within a short time.
// Timed by the events' own time stamps, not by when a frame polls them, so
// that slow frames do not turn a quick tap into a long one.
void TrackGesture(WindowState& w, bool down, Uint32 atMs) {
    if (down) {
        if (w.touchCount == 0) w.gestureStartMs = atMs;
        ++w.touchCount;
        w.gesturePeak = std::max(w.gesturePeak, w.touchCount);
        return;
    }
    w.touchCount = std::max(0, w.touchCount - 1);
    if (w.touchCount > 0) return;
    const double held = static_cast<double>(atMs - w.gestureStartMs) / 1000.0;
    if (w.gesturePeak == 3 && held <= kThreeFingerTapSeconds && w.config.debugUiKeys) Window::ToggleDebugUi();
    w.gesturePeak = 0;
}

void OnEvent(WindowState& w, const SDL_Event& e) {
    const bool consoleMouse = w.imgui && w.debugVisible && ImGui::GetIO().WantCaptureMouse;
    const bool consoleKeys = w.imgui && w.debugVisible && ImGui::GetIO().WantCaptureKeyboard;
    const bool input = Running();
    switch (e.type) {
        case SDL_QUIT:
            w.closeRequested = true;
            if (Running() && w.config.notices.quit) w.config.notices.quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND: SetPaused(w, true); break;
        case SDL_APP_DIDENTERFOREGROUND: SetPaused(w, false); break;
        case SDL_WINDOWEVENT: OnWindowEvent(w, e.window); break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || consoleMouse) break;
            if (!w.mouseDown && input) Input::FingerDown(kMouseFinger, MousePixel(w, e.button.x, e.button.y));
            w.mouseDown = true;
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !w.mouseDown) break;
            if (input) Input::FingerMove(kMouseFinger, MousePixel(w, e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !w.mouseDown) break;
            w.mouseDown = false;
            if (input) Input::FingerUp(kMouseFinger, MousePixel(w, e.button.x, e.button.y));
            break;
        case SDL_FINGERDOWN: {
            TrackGesture(w, true, e.tfinger.timestamp);
            if (consoleMouse) break;
            const int id = w.fingers.Acquire(e.tfinger.fingerId);
            if (input) Input::FingerDown(id, TouchPixel(w, e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION:
            if (auto id = w.fingers.Find(e.tfinger.fingerId); id && input)
                Input::FingerMove(*id, TouchPixel(w, e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            TrackGesture(w, false, e.tfinger.timestamp);
            if (auto id = w.fingers.Release(e.tfinger.fingerId); id && input)
                Input::FingerUp(*id, TouchPixel(w, e.tfinger.x, e.tfinger.y));
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F1 && w.config.debugUiKeys) {
                Window::ToggleDebugUi();
                break;
            }
            // Escape closes the open console, and is then the console's key.
            if (e.key.keysym.sym == SDLK_ESCAPE && w.debugVisible) {
                Window::SetDebugUiVisible(false);
                w.consoleEscape = true;
                break;
            }
            if (!consoleKeys && input) Input::KeyPressed(e.key.keysym.sym);
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_F1 && w.config.debugUiKeys) break;
            if (e.key.keysym.sym == SDLK_ESCAPE && std::exchange(w.consoleEscape, false)) break;
            if (input) Input::KeyReleased(e.key.keysym.sym);
            break;
        default: break;
    }
}

void DrawDebugConsole(WindowState& w) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
#ifdef __EMSCRIPTEN__
    // SDL counts one pixel per CSS pixel; the canvas has its own (SyncCanvas).
    ImGuiIO& io = ImGui::GetIO();
    const glm::vec2 d(DrawablePixels(w));
    if (io.DisplaySize.x > 0.0f && io.DisplaySize.y > 0.0f) io.DisplayFramebufferScale = {d.x / io.DisplaySize.x, d.y / io.DisplaySize.y};
#endif
    ImGui::NewFrame();
    if (g_debugUi) {
        g_debugUi();
    } else {
        ImGui::SetNextWindowPos({10.0f, 10.0f}, ImGuiCond_FirstUseEver);
        ImGui::Begin("Debug");
        ImGui::TextUnformatted("No debug options are registered.");
        ImGui::End();
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

#ifdef __EMSCRIPTEN__
// A hidden page gets no more frames until it is shown again (and may be
// closed meanwhile), so the pause notice goes out at once, not at the next
// frame's events.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (g_window) SetPaused(*g_window, e->hidden != 0);
    return EM_FALSE;
}
#endif

}  // namespace

bool Window::Open(const WindowConfig& config) {
    if (g_window) return true;
    EnsureRuntimeDir();
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::Warn("no display: the window cannot open ({})", SDL_GetError());
        return false;
    }
    // Hold the GL library for the process: SDL unloads it with the last GL
    // window otherwise, and the driver's own allocations then look leaked.
    static const bool glHeld = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)glHeld;
#ifdef __EMSCRIPTEN__
    // OpenGL ES 3.0 is WebGL 2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    auto w = std::make_unique<WindowState>();
    w->config = config;
    Uint32 flags = SDL_WINDOW_OPENGL | (config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
#ifdef __EMSCRIPTEN__
    // The page's style sizes the canvas; its pixels per CSS pixel are ours (SyncCanvas).
    flags |= SDL_WINDOW_RESIZABLE;
#endif
    w->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, config.width),
                                 std::max(1, config.height), flags);
    if (w->window) w->context = SDL_GL_CreateContext(w->window);
    if (!w->window || !w->context) {
        log::Warn("no display: the window cannot open ({})", SDL_GetError());
        if (w->window) SDL_DestroyWindow(w->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    SDL_GL_MakeCurrent(w->window, w->context);
#ifndef __EMSCRIPTEN__
    if (epoxy_gl_version() < 33) {
        log::Warn("no display: OpenGL 3.3 is not available (found {}.{})", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        SDL_GL_DeleteContext(w->context);
        SDL_DestroyWindow(w->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
#endif
    SDL_GL_SetSwapInterval(config.vSyncCount > 0 ? 1 : 0);
    if (config.sleepTimeout == -1) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();

    Renderer::Init();

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini in the working folder
    ImGui::StyleColorsDark();
    w->imgui = ImGui_ImplSDL2_InitForOpenGL(w->window, w->context) && ImGui_ImplOpenGL3_Init(gl::kShaderVersion);
    if (!w->imgui) log::Warn("the debug console is not available");

    UpdateSizes(*w);
#ifdef __EMSCRIPTEN__
    SyncCanvas(*w);
#endif
    w->lastFrame = w->nextFrame = Clock::now();
    g_window = std::move(w);
#ifdef __EMSCRIPTEN__
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
#endif
    return true;
}

void Window::Close() {
    if (!g_window) return;
    WindowState& w = *g_window;
#ifdef __EMSCRIPTEN__
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
#endif
    // The renderer and ImGui's back-end release GL objects, which needs the context, so they shut
    // down before it is deleted. The console's draw function lives outside the state and survives
    // for the next Open.
    Renderer::Shutdown();
    if (w.imgui) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
    SDL_GL_DeleteContext(w.context);
    SDL_DestroyWindow(w.window);
    // SDL's video stays up for the process (see the GL library in Open).
    g_window.reset();
}

bool Window::IsOpen() { return g_window != nullptr; }

void Window::PollEvents() {
    if (!g_window) return;
    WindowState& w = *g_window;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (w.imgui) ImGui_ImplSDL2_ProcessEvent(&e);
        OnEvent(w, e);
    }
#ifdef __EMSCRIPTEN__
    SyncCanvas(w);
#endif
    // Keep Input's screen size right for a run that started after a resize.
    if (Running()) {
        const glm::ivec2 d = Renderer::DrawableSize();
        if (Input::ScreenSize() != d) Input::SetScreenSize(d);
    }
}

bool Window::CloseRequested() { return g_window && g_window->closeRequested; }

void Window::Present() {
    if (!g_window) return;
    WindowState& w = *g_window;
    // The measured time covers drawing the console, the swap, including any wait for vertical
    // sync, and the optional wait for the GPU.
    const auto start = Clock::now();
    if (w.imgui && w.debugVisible) DrawDebugConsole(w);
    SDL_GL_SwapWindow(w.window);
    // A software or offscreen swap may return before the pixels are done.
    if (w.config.waitForGpu) glFinish();
    w.presentMilliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Window::LastPresentMilliseconds() { return g_window ? g_window->presentMilliseconds : 0.0; }

float Window::WaitForNextFrame() {
    if (!g_window) return static_cast<float>(Time::kFrameSeconds);
    WindowState& w = *g_window;
#ifndef __EMSCRIPTEN__  // in a page the browser paces the frames, and nothing may block
    const auto now0 = Clock::now();
    const int fps = w.config.targetFrameRate;
    if (fps > 0) {
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        w.nextFrame += period;
        if (w.nextFrame < now0 - period) w.nextFrame = now0;  // fell far behind: start again from now
        // Sleep most of the wait, then yield to the deadline for a steady pace.
        const auto sleepUntil = w.nextFrame - std::chrono::milliseconds(2);
        if (sleepUntil > now0) std::this_thread::sleep_until(sleepUntil);
        while (Clock::now() < w.nextFrame) std::this_thread::yield();
    }
#endif
    const auto now = Clock::now();
    const float dt = std::chrono::duration<float>(now - w.lastFrame).count();
    w.lastFrame = now;
#ifdef __EMSCRIPTEN__
    if (w.canvasScale.FrameTook(dt, CanvasCssSize(), emscripten_get_device_pixel_ratio()))
        log::Info("the frames run long: the canvas draws {:.2f} pixels per CSS pixel",
                  w.canvasScale.Ratio(CanvasCssSize(), emscripten_get_device_pixel_ratio()));
#endif
    return std::clamp(dt, 0.0f, 0.25f);
}

glm::ivec2 Window::Size() {
    if (!g_window) return {0, 0};
    int x = 0, y = 0;
    SDL_GetWindowSize(g_window->window, &x, &y);
    return {x, y};
}

glm::ivec2 Window::DrawableSize() { return g_window ? Renderer::DrawableSize() : glm::ivec2{0, 0}; }

void Window::SetTitle(const std::string& title) {
    if (g_window) SDL_SetWindowTitle(g_window->window, title.c_str());
}

bool Window::HasDisplay() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#else
    // Checks only that a display is named, without connecting to it, so Open can still fail after
    // this returns true.
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
#endif
}

// Needs no window, so the function can be set before Open; an empty one brings back the built-in
// message.
void Window::SetDebugUi(std::function<void()> draw) { g_debugUi = std::move(draw); }

bool Window::DebugUiVisible() { return g_window && g_window->debugVisible; }

void Window::SetDebugUiVisible(bool visible) {
    if (!g_window) return;
    const bool shown = visible && g_window->imgui;
    if (shown == g_window->debugVisible) return;
    g_window->debugVisible = shown;
    if (trace::Enabled()) trace::Write("console", {{"visible", shown}});
}

void Window::ToggleDebugUi() { SetDebugUiVisible(!DebugUiVisible()); }

}  // namespace ec
