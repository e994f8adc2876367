// The bot's one finger on the screen. It goes down, slides and lifts through
// the same raw input calls as a real finger (Input::FingerDown/Move/Up), so
// the game sees the bot exactly as it sees a player. Like a real finger it
// stays on the glass: a drag that would run off the screen lifts the finger,
// and the next drag puts it down again where there is room (that landing frame
// moves nothing, as for a player re-gripping).
//
// Call at most one of Press, Drag, Release per frame, from the run's input
// source (before the frame reads its input).
//
// Not here: deciding where to touch (EarPlayer, RoomPlayer).
#pragma once
#include <glm/glm.hpp>

namespace ec::app::bot {

class BotFinger {
public:
    static constexpr int kFingerId = 0;

    // Puts the finger down at `at` (pixels from the bottom-left); if it is
    // already down elsewhere it slides there.
    void Press(glm::vec2 at);
    // Slides the finger by `delta` pixels; a finger that is up goes down first
    // at a point that leaves room for a drag that way.
    void Drag(glm::vec2 delta);
    // Keeps the finger down where it is (or puts it down at the screen's middle).
    void Hold();
    void Release();

    bool IsDown() const { return down; }
    glm::vec2 Position() const { return position; }

private:
    glm::vec2 GripFor(glm::vec2 direction) const;

    bool down = false;
    glm::vec2 position{0.0f};
};

}  // namespace ec::app::bot
