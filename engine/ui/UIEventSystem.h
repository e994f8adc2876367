// The run's touch-to-button state: which button each finger went down on.
// Driven by UI::ProcessInput once per frame; state lives in the run.
#pragma once

namespace ec {

class Button;

class UIEventSystem {
public:
    static void Process();
    static bool IsPressed(const Button& b);
    // Drops every press on `b` (it was disabled or deactivated).
    static void Forget(const Button& b);
};

}  // namespace ec
