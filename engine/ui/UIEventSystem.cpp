/*
 * Turns each frame's touches into button presses and clicks. A finger going down records its
 * button in a map kept with the run, and lifting it clicks only if a touch there would still reach
 * that same button. The press queries and removals work on this map.
 */
#include "engine/ui/UIEventSystem.h"

#include <map>
#include "engine/core/RunState.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/UI.h"

namespace ec {
namespace {

struct EventSystemState {
    long long lastFrame = -1;
    std::map<int, Ref<Button>> presses;  // finger id -> the button it went down on
};
EventSystemState& S() { return RunState::Get<EventSystemState>(); }

}  // namespace

void UIEventSystem::Process() {
    EventSystemState& s = S();
    if (s.lastFrame == Time::FrameCount()) return;
    s.lastFrame = Time::FrameCount();

    for (const Touch& t : Input::Touches()) {
        switch (t.phase) {
            case TouchPhase::Began: {
                Button* b = UI::ButtonAt(t.position);
                // Landing on nothing, or on a button that is not interactable, also drops any
                // press left under this finger id.
                if (b && b->Interactable()) s.presses[t.fingerId] = RefTo(b);
                else s.presses.erase(t.fingerId);
                break;
            }
            case TouchPhase::Ended: {
                auto it = s.presses.find(t.fingerId);
                if (it == s.presses.end()) break;
                Button* pressed = it->second.Get();
                // Erased before Click, so code run by the click can change the map without
                // invalidating an iterator still in use.
                s.presses.erase(it);
                if (pressed && UI::ButtonAt(t.position) == pressed) pressed->Click();  // checks interactable
                break;
            }
            case TouchPhase::Canceled: s.presses.erase(t.fingerId); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: break;
        }
    }
}

bool UIEventSystem::IsPressed(const Button& b) {
    for (const auto& [finger, ref] : S().presses)
        if (ref.Get() == &b) return true;
    return false;
}

void UIEventSystem::Forget(const Button& b) {
    // Several fingers can hold one button, so every matching entry goes.
    std::erase_if(S().presses, [&b](const auto& entry) { return entry.second.Get() == &b; });
}

}  // namespace ec

