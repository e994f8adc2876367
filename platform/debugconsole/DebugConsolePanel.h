// The debug console as a Dear ImGui window: one collapsing section per
// category, options in priority order, a button per action and an input per
// value (steps of the option's increment, kept in its range). Draw() must be
// called between ImGui::NewFrame and ImGui::Render (the window does that);
// it only reads and writes the run's options registry.
#pragma once

namespace ec::platform {

class DebugConsolePanel {
public:
    static constexpr const char* Title = "Debug Console";
    static void Draw();
};

}  // namespace ec::platform
