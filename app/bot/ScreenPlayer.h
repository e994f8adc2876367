// The screen bot (--bot screen): a player who knows only what is drawn. Each
// frame it looks (ScreenView) and remembers (ScreenMemory), and it acts on
// what the screen showed a reaction time ago: in the Ear with
// ScreenEarPlayer, in the Room with the bot's RoomPlayer.
//
// Not here: counting level ends and giving up (Bot).
#pragma once
#include <cstdint>
#include "app/bot/BotFinger.h"
#include "app/bot/RoomPlayer.h"
#include "app/bot/ScreenEarPlayer.h"
#include "app/bot/ScreenMemory.h"
#include "app/bot/ScreenView.h"

namespace ec::app::bot {

class ScreenPlayer {
public:
    // `seed`: the run's; the noise of its hand comes from it.
    explicit ScreenPlayer(std::uint32_t seed);

    // Looks at the screen now; returns where it was a reaction time ago.
    Location Look();
    void Act(BotFinger& finger, float dt);
    // Somewhere new on the (seen) screen.
    void Reset();

private:
    ScreenView view;
    ScreenMemory memory;
    const ScreenFrame* seen = nullptr;
    ScreenEarPlayer ear;
    RoomPlayer room;
};

}  // namespace ec::app::bot
