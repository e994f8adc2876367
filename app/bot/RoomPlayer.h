// The bot's hands in the Room: it taps "Next" on the unlock pop-up when that
// button takes taps, otherwise "Play" when it does, each with a short look
// first and a tap of a few frames on the button's middle. Between taps it
// keeps its finger off the screen.
//
// Not here: finding the buttons (BotView, ScreenView).
#pragma once
#include "app/bot/BotFinger.h"
#include "app/bot/Seen.h"

namespace ec::app::bot {

class RoomPlayer {
public:
    static constexpr float kLook = 0.25f;      // seconds from a button being ready to the tap
    static constexpr int kTapFrames = 4;       // finger down this many frames
    static constexpr float kAfterTap = 0.5f;   // seconds before another tap

    void Act(const SeenButton& play, const SeenButton& next, BotFinger& finger, float dt);
    void Reset();

private:
    float ready = 0.0f;  // how long a button has been ready
    float cooldown = 0.0f;
    int tapFrames = 0;
};

}  // namespace ec::app::bot
