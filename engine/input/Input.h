// Touch input: fingers with ids, positions in pixels from the bottom-left
// corner, and phases. Sources (the window, a script, the bot) report raw finger
// events; BeginFrame() turns what arrived since the last frame into this
// frame's touches, so every source takes the same path.
#pragma once
#include <vector>
#include <glm/glm.hpp>

namespace ec {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static int TouchCount();
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& Touches();
    static glm::ivec2 ScreenSize();
    static void SetScreenSize(glm::ivec2 size);

    // Raw events from a source, applied at the next BeginFrame.
    static void FingerDown(int fingerId, glm::vec2 position);
    static void FingerMove(int fingerId, glm::vec2 position);
    static void FingerUp(int fingerId, glm::vec2 position);
    static void FingerCancel(int fingerId);

    static void BeginFrame();
};

}  // namespace ec
