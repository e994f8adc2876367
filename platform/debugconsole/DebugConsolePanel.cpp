/*
 * Draws the run's debug options as an ImGui window and applies edits as they are made. Draw walks
 * the categories and, within each open one, the options in sorted order, handing values to
 * DrawValue. Edited values are stored through SetClamped during the walk, while a pressed action
 * is only remembered and runs after the window is finished.
 */
#include "platform/debugconsole/DebugConsolePanel.h"

#include <climits>
#include <functional>
#include <string>
#include <imgui.h>
#include "engine/core/Log.h"
#include "platform/debugconsole/DebugConsole.h"

namespace ec::platform {
namespace {

// Each widget edits a local copy, and the option is set only in a frame where ImGui reports a
// change. The setter runs while Draw still holds pointers into the registry, so it must not remove
// containers.
void DrawValue(const Option& o, const std::string& label) {
    switch (o.kind) {
        case OptionKind::Int: {
            int v = static_cast<int>(o.get());
            // Steps are whole numbers: an increment of 2.5 gives 2, and one of 0.5 gives 1, where
            // a plain cast would give 0.
            const int step = o.info.increment >= 1.0 ? static_cast<int>(o.info.increment) : 1;
            if (ImGui::InputInt(label.c_str(), &v, step, step * 10)) o.SetClamped(v);
            break;
        }
        case OptionKind::UInt: {
            unsigned v = static_cast<unsigned>(o.get());
            const unsigned step = o.info.increment >= 1.0 ? static_cast<unsigned>(o.info.increment) : 1u;
            const unsigned fast = step * 10u;
            if (ImGui::InputScalar(label.c_str(), ImGuiDataType_U32, &v, &step, &fast)) o.SetClamped(v);
            break;
        }
        case OptionKind::Double: {
            double v = o.get();
            if (ImGui::InputDouble(label.c_str(), &v, o.info.increment, o.info.increment * 10.0, "%.3f")) o.SetClamped(v);
            break;
        }
        case OptionKind::Bool: {
            bool v = o.get() != 0.0;
            if (ImGui::Checkbox(label.c_str(), &v)) o.SetClamped(v ? 1.0 : 0.0);
            break;
        }
        case OptionKind::Action: break;
    }
}

}  // namespace

void DebugConsolePanel::Draw() {
    const OptionsRegistry& registry = DebugConsole::Options();
    ImGui::SetNextWindowSize(ImVec2(320.0f, 0.0f), ImGuiCond_FirstUseEver);
    if (!ImGui::Begin(Title)) {
        // ImGui needs End() even when Begin() returns false for a collapsed window.
        ImGui::End();
        return;
    }
    const auto ordered = registry.Ordered();
    if (ordered.empty()) ImGui::TextUnformatted("No options yet.");
    // An action runs after drawing: it may change the registry being drawn.
    std::function<void()> pressed;
    std::string pressedName;
    int id = 0;
    for (const std::string& category : registry.Categories()) {
        if (!ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
        for (const Option* o : ordered) {
            if (o->info.category != category) continue;
            // ImGui hides what follows "##" but uses it in the widget's id, so options with equal
            // names stay separate.
            const std::string label = o->info.displayName + "##" + std::to_string(id++);
            if (o->IsAction()) {
                if (ImGui::Button(label.c_str()) && o->invoke) {
                    pressed = o->invoke;
                    pressedName = o->info.displayName;
                }
            } else {
                DrawValue(*o, label);
            }
        }
    }
    ImGui::End();
    if (pressed) {
        log::Info("debug console: \"{}\"", pressedName);
        pressed();
    }
}

}  // namespace ec::platform
