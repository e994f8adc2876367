#include "app/bot/ScreenPlayer.h"

#include "engine/core/Time.h"

namespace ec::app::bot {
namespace {
// Its own stream, apart from the game's draws from the same seed.
constexpr std::uint32_t kHandStream = 0x9E3779B9u;
}  // namespace

ScreenPlayer::ScreenPlayer(std::uint32_t seed) : ear(seed ^ kHandStream) {}

Location ScreenPlayer::Look() {
    view.Look(memory.Next());
    seen = &memory.Recall(Time::GameTime());
    return seen->where;
}

void ScreenPlayer::Act(BotFinger& finger, float dt) {
    if (!seen) return;
    if (seen->where == Location::Ear) ear.Act(*seen, finger, dt);
    else if (seen->where == Location::Room) room.Act(seen->play, seen->next, finger, dt);
}

void ScreenPlayer::Reset() {
    ear.Reset();
    room.Reset();
}

}  // namespace ec::app::bot
