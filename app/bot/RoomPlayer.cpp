/*
 * Works as a timer in three stages: sit out the cooldown, watch a ready button for kLook seconds,
 * then press and count frames until the release.
 */
#include "app/bot/RoomPlayer.h"

namespace ec::app::bot {

void RoomPlayer::Reset() {
    ready = 0.0f;
    cooldown = 0.0f;
    tapFrames = 0;
}

void RoomPlayer::Act(const BotView& view, BotFinger& finger, float dt) {
    if (tapFrames > 0) {
        // Press sets the count to 4, so the fourth Act after it lifts the finger.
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
    const SeenButton& button = view.NextButton().ready ? view.NextButton() : view.PlayButton();
    if (!button.ready) {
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
