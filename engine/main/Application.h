// The application as the game sees it: quitting, and pause/focus notifications
// (from the window, or from a script in headless runs) delivered to components.
// The program asks for SIGINT, SIGTERM and SIGHUP to be a quit request too, so
// that any run (headless or windowed) ends its loop and closes the save store;
// a second such signal ends the process at once.
#pragma once

namespace ec {

class Application {
public:
    static void Quit();
    static bool IsQuitRequested();
    // Process-wide; the program calls it once (tests never do).
    static void QuitOnTerminationSignals();
    // The signal that asked to quit, or 0.
    static int QuitSignal();
    static void NotifyPause(bool paused);
    static void NotifyFocus(bool focused);
    static bool IsPaused();
    static bool IsFocused();
};

}  // namespace ec
