/*
 * Each Tick looks at the screen, treats a change of location as a fresh start for both players,
 * checks whether the run is over, and otherwise gives the frame to one player. Level ends come in
 * by event and only update a count and a time that Tick reads.
 */
#include "app/bot/Bot.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/core/PubSubManager.h"

namespace ec::app::bot {
namespace {
using LevelCompleteAction = fw::ParameterizedAction<fw::LevelCompleteEvent>;
}

Bot::Bot(BotMode mode, std::optional<int> levels) : levels(levels), ear(mode) {
    fw::PubSubManager::RegisterListener<fw::LevelCompleteEvent>(LevelCompleteAction::Bind<&Bot::OnLevelComplete>(this));
}

Bot::~Bot() {
    fw::PubSubManager::UnregisterListener<fw::LevelCompleteEvent>(LevelCompleteAction::Bind<&Bot::OnLevelComplete>(this));
}

void Bot::OnLevelComplete(fw::LevelCompleteEvent) {
    ++levelEnds;
    lastEnd = Time::GameTime();
}

void Bot::Tick() {
    if (finished) {
        finger.Release();
        return;
    }
    view.Look();
    if (view.Where() != location) {
        location = view.Where();
        ear.Reset();
        room.Reset();
        finger.Release();
        // Checked only on arrival in the Room, so the last level's ending still plays out in the
        // Ear.
        if (levels && levelEnds >= *levels && location == Location::Room) {
            finished = true;
            return;
        }
    }
    // With the last end at 50 s, the bot gives up once game time passes 230 s.
    if (Time::GameTime() - lastEnd > kStallSeconds) {
        log::Error("bot: no level ended in {} s of game time (level ends so far: {}); giving up", kStallSeconds, levelEnds);
        finished = true;
        exitCode = 1;
        return;
    }
    const float dt = Time::DeltaTime();
    if (location == Location::Ear) ear.Act(view, finger, dt);
    else if (location == Location::Room) room.Act(view, finger, dt);
}

}  // namespace ec::app::bot
