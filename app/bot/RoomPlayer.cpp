/*
 * A per-frame tap sequence: the look builds up, the press starts a frame count, and the release
 * starts the cooldown.
 */
#include "app/bot/RoomPlayer.h"

namespace ec::app::bot {

void RoomPlayer::Reset() {
    ready = 0.0f;
    cooldown = 0.0f;
    tapFrames = 0;
}

void RoomPlayer::Act(const SeenButton& play, const SeenButton& next, BotFinger& finger, float dt) {
    if (tapFrames > 0) {
        // The pressing frame is not counted, so the finger lifts on the fourth call after it.
        if (--tapFrames == 0) {
            finger.Release();
            cooldown = kAfterTap;
        }
        return;
    }
    finger.Release();
    if (cooldown > 0.0f) {
        cooldown -= dt;
        return;
    }
    const SeenButton& button = next.ready ? next : play;
    if (!button.ready) {
        // Only having neither button ready restarts the look; a switch between them keeps it.
        ready = 0.0f;
        return;
    }
    ready += dt;
    if (ready < kLook) return;
    ready = 0.0f;
    finger.Press(button.centre);
    tapFrames = kTapFrames;
}

}  // namespace ec::app::bot
