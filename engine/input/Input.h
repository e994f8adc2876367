// Touch and key input of one run. Fingers have ids, positions in pixels from
// the bottom-left corner of the screen, and phases. Sources (the window, an
// input script, the bot) only report raw events; BeginFrame() turns what
// arrived since the last frame into this frame's touches and key states, so
// every source takes the same path and the game sees one snapshot per frame.
//
// Rules of the snapshot:
//   - a finger is reported in every frame from the one it went down in to the
//     one it went up (Ended) or was cancelled (Canceled) in, then it is gone;
//   - touches are kept in the order the fingers went down, so touch 0 is the
//     oldest finger still on the screen;
//   - a finger changes phase at most once per frame: events that follow a
//     down, up or cancel of the same finger within one frame wait for the next
//     frame. A tap shorter than a frame is therefore seen as Began, then Ended,
//     never as a lone Ended; and a move right after a down is a Moved of the
//     next frame, not lost in the Began;
//   - Moved when the position changed since the last frame, Stationary if not;
//   - a down for a finger id that is still on the screen, and a move, up or
//     cancel for an unknown id, are ignored.
// Keys are the platform's key codes (SDL keycodes in the window); a key goes
// down, is held and goes up with the same one-change-per-frame rule.
//
// Not here: gestures, mouse hover, mapping device finger ids (see FingerIds.h).
#pragma once
#include <vector>
#include <glm/glm.hpp>

namespace ec {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // pixels from the bottom-left corner
    glm::vec2 deltaPosition{0.0f};  // since the last frame; zero when Began
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static constexpr glm::ivec2 kDefaultScreenSize{1080, 1920};

    // --- this frame's snapshot -----------------------------------------------------
    static int TouchCount();
    // Throws std::out_of_range for an index outside [0, TouchCount()).
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& Touches();
    // Key held this frame / went down this frame / went up this frame.
    static bool GetKey(int keyCode);
    static bool GetKeyDown(int keyCode);
    static bool GetKeyUp(int keyCode);

    // Screen size in pixels (default 1080x1920, portrait). Sizes below 1x1
    // are raised to 1 so that divisions by the size stay finite. A new size
    // scales the positions of the fingers on the screen and of the events
    // not yet applied, so a resize moves no finger relative to the screen.
    static glm::ivec2 ScreenSize();
    static void SetScreenSize(glm::ivec2 size);

    // --- raw events from a source, applied at the next BeginFrame --------------------
    static void FingerDown(int fingerId, glm::vec2 position);
    static void FingerMove(int fingerId, glm::vec2 position);
    static void FingerUp(int fingerId, glm::vec2 position);
    static void FingerCancel(int fingerId);
    // Cancels every finger on the screen (the window lost focus, the app paused).
    static void CancelAllFingers();
    static void KeyPressed(int keyCode);
    static void KeyReleased(int keyCode);

    // Called by the engine once per frame, before anything reads the input.
    static void BeginFrame();
};

}  // namespace ec
