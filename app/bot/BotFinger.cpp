#include "app/bot/BotFinger.h"

#include <algorithm>
#include "engine/input/Input.h"

namespace ec::app::bot {
namespace {
// Kept away from the screen's edges, where a phone's own gestures live.
constexpr float kMargin = 0.08f;

glm::vec2 Screen() { return glm::vec2(Input::ScreenSize()); }

bool OnGlass(glm::vec2 p) {
    const glm::vec2 s = Screen();
    return p.x >= kMargin * s.x && p.x <= (1.0f - kMargin) * s.x && p.y >= kMargin * s.y && p.y <= (1.0f - kMargin) * s.y;
}
}  // namespace

void BotFinger::Press(glm::vec2 at) {
    if (down) {
        if (at != position) Input::FingerMove(kFingerId, at);
        position = at;
        return;
    }
    Input::FingerDown(kFingerId, at);
    down = true;
    position = at;
}

void BotFinger::Drag(glm::vec2 delta) {
    if (!down) {
        Press(GripFor(delta));
        return;
    }
    if (delta == glm::vec2(0.0f)) return;
    const glm::vec2 next = position + delta;
    if (!OnGlass(next)) {
        Release();  // re-grip on the next drag
        return;
    }
    Input::FingerMove(kFingerId, next);
    position = next;
}

void BotFinger::Hold() {
    if (!down) Press(Screen() * 0.5f);
}

void BotFinger::Release() {
    if (!down) return;
    Input::FingerUp(kFingerId, position);
    down = false;
}

glm::vec2 BotFinger::GripFor(glm::vec2 direction) const {
    // From the middle, a third of the way back against the drag.
    const glm::vec2 s = Screen();
    glm::vec2 grip = s * 0.5f;
    const float len = glm::length(direction);
    if (len > 0.0f) grip -= direction / len * (0.3f * std::min(s.x, s.y));
    return grip;
}

}  // namespace ec::app::bot
