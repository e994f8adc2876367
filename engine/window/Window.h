// The game's window: an SDL2 window with an OpenGL 3.3 core context (libepoxy),
// the source of touch and mouse input, pause and focus, quit on close, frame
// pacing, and the Dear ImGui debug console overlay. One per process; a
// headless run never opens it (no window, no GL context).
//
//   ec::WindowConfig config;                        // 540x960 portrait, 60 fps, no vsync
//   config.notices = {ec::Application::NotifyPause, ec::Application::NotifyFocus, ec::Application::Quit};
//   if (!ec::Window::Open(config)) { ...run headless... }
//   engine.SetInputSource([] { ec::Window::PollEvents(); });
//   engine.SetRenderer([] { ec::Renderer::DrawFrame(); ec::Window::Present(); });
//   while (!ec::Application::IsQuitRequested()) engine.Frame(ec::Window::WaitForNextFrame());
//   ec::Window::Close();
//
// Input: the mouse is finger 0 (left button); touch-screen fingers get small
// ids from FingerIds; positions are pixels from the bottom-left corner of the
// drawable area, and Input's screen size follows the window's size. Keys go
// to Input as SDL keycodes. Minimize / restore, focus changes (fingers on the
// screen are cancelled then) and closing the window are told through the
// config's notices, which whoever opens the window installs (the game run
// hands them to Application). Input and notices reach only a live run.
// Debug console: F1 or a quick three-finger tap shows and hides it (unless
// the config's debugUiKeys is off), Escape
// hides it (and reaches the game only while it is hidden); while it
// has the mouse or keyboard, the game does not get them.
// SDL_VIDEODRIVER=offscreen renders without any display (EGL), for
// screenshots; XDG_RUNTIME_DIR is set to a private folder when missing.
#pragma once
#include <functional>
#include <string>
#include <glm/glm.hpp>

namespace ec {

// What the window tells the application; an unset one is not told.
struct WindowNotices {
    std::function<void(bool paused)> pause;  // minimized, hidden or in the background, and back
    std::function<void(bool focused)> focus;
    std::function<void()> quit;              // the window was closed
};

struct WindowConfig {
    std::string title = "Ear Clinic";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool hidden = false;       // no window on the desktop (tests, screenshots)
    int targetFrameRate = 60;  // frames per second; 0 or less: as fast as it goes
    int vSyncCount = 0;        // 0: off; 1 or more: wait for the display
    int sleepTimeout = -1;     // -1: the screen never sleeps (screen saver off)
    bool waitForGpu = false;   // Present waits until the frame is drawn (profiling: the whole cost in the frame)
    bool debugUiKeys = true;   // F1 and the three-finger tap toggle the debug console (a player's page: off)
    WindowNotices notices;
};

class Window {
public:
    // Opens the window and its GL context and readies the renderer. False,
    // with one line in the log saying why, when there is no display or no
    // OpenGL 3.3.
    static bool Open(const WindowConfig& config);
    static void Close();
    static bool IsOpen();

    // Handles every waiting window event (input, resize, pause, focus, quit).
    static void PollEvents();
    // The window was closed (its quit notice was told too).
    static bool CloseRequested();
    // Draws the debug console when shown, then shows the frame.
    static void Present();
    // How long the last Present took (swap, and the GPU's work with waitForGpu).
    static double LastPresentMilliseconds();
    // Waits until the next frame is due at the target rate; returns the real
    // seconds since the previous call (at most 0.25).
    static float WaitForNextFrame();

    static glm::ivec2 Size();          // window size
    static glm::ivec2 DrawableSize();  // framebuffer pixels
    static void SetTitle(const std::string& title);
    // Whether a desktop display is there to open a window on (X11 or Wayland).
    static bool HasDisplay();

    // What the debug console draws (ImGui calls) while it is shown.
    static void SetDebugUi(std::function<void()> draw);
    static bool DebugUiVisible();
    static void SetDebugUiVisible(bool visible);
    static void ToggleDebugUi();
};

}  // namespace ec
