// The application as the game sees it: quitting, and pause/focus notifications
// (from the window, or from a script in headless runs) delivered to components.
#pragma once

namespace ec {

class Application {
public:
    static void Quit();
    static bool IsQuitRequested();
    static void NotifyPause(bool paused);
    static void NotifyFocus(bool focused);
    static bool IsPaused();
    static bool IsFocused();
};

}  // namespace ec
