/*
 * Drives the bot one frame at a time: Tick looks, handles a change of location, checks the level
 * limit and the stall clock, and only then lets a player move the finger. OnLevelComplete feeds
 * both checks from outside Tick. Once `finished` is set, Tick only keeps the finger up.
 */
#include "app/bot/Bot.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/core/PubSubManager.h"

namespace ec::app::bot {
namespace {
using LevelCompleteAction = fw::ParameterizedAction<fw::LevelCompleteEvent>;
}

Bot::Bot(BotMode mode, std::optional<int> levels, std::uint32_t seed) : levels(levels), ear(mode) {
    if (mode == BotMode::Screen) screen = std::make_unique<ScreenPlayer>(seed);
    fw::PubSubManager::RegisterListener<fw::LevelCompleteEvent>(LevelCompleteAction::Bind<&Bot::OnLevelComplete>(this));
}

Bot::~Bot() {
    fw::PubSubManager::UnregisterListener<fw::LevelCompleteEvent>(LevelCompleteAction::Bind<&Bot::OnLevelComplete>(this));
}

void Bot::OnLevelComplete(fw::LevelCompleteEvent) {
    ++levelEnds;
    lastEnd = Time::GameTime();
}

Location Bot::Look() {
    if (screen) return screen->Look();
    view.Look();
    return view.Where();
}

void Bot::Tick() {
    if (finished) {
        finger.Release();
        return;
    }
    const Location where = Look();
    // Restart sets None to force this branch, so stale targets and a held finger are dropped
    // before play goes on.
    if (where != location) {
        location = where;
        ear.Reset();
        room.Reset();
        if (screen) screen->Reset();
        finger.Release();
        // Tested only on arrival, so the last level's end in the Ear does not finish the run by
        // itself.
        if (levels && levelEnds >= *levels && location == Location::Room) {
            finished = true;
            return;
        }
    }
    if (Time::GameTime() - lastEnd > kStallSeconds) {
        log::Error("bot: no level ended in {} s of game time (level ends so far: {}); giving up", kStallSeconds, levelEnds);
        finished = true;
        exitCode = 1;
        return;
    }
    const float dt = Time::DeltaTime();
    if (screen) screen->Act(finger, dt);
    else if (location == Location::Ear) ear.Act(view, finger, dt);
    else if (location == Location::Room) room.Act(view.PlayButton(), view.NextButton(), finger, dt);
}

}  // namespace ec::app::bot
