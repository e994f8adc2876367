// The bot that plays the game for a run (--bot win|fail|screen): the run's
// input source, called once per frame before the frame reads its input. It
// looks (BotView) and acts with one synthesized finger (BotFinger): in the
// Room it taps Play and Next (RoomPlayer), in the Ear it cleans the level or,
// in fail mode, bursts a pimple with an earlier instrument (EarPlayer). A
// level that has no pimple, or only the laser's turn, cannot be failed: fail
// mode clears it and fails the next one it can. The screen mode plays as a
// person does, from what is drawn and a reaction time late (ScreenPlayer).
//
// With a level limit (--levels N) the bot is finished once N levels have
// ended (LevelCompleteEvent, cleared or failed) and the game is back in the
// Room. A bot that sees no level end for kStallSeconds of game time reports
// it in the error log and finishes with exit code 1, so that a stuck run
// fails instead of playing forever.
//
// Not here: the run's other limits and its exit (GameRun).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include "app/bot/BotFinger.h"
#include "app/bot/BotView.h"
#include "app/bot/EarPlayer.h"
#include "app/bot/RoomPlayer.h"
#include "app/bot/ScreenPlayer.h"
#include "framework/core/events/FrameworkEvents.h"

namespace ec::app::bot {

class Bot {
public:
    static constexpr double kStallSeconds = 180.0;

    // Listens to level ends; make it after the launch hooks. `seed` (the
    // run's) moves the screen bot's hand.
    Bot(BotMode mode, std::optional<int> levels, std::uint32_t seed = 0);
    // Stops listening; destroy it before the engine.
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    void Tick();
    // For a bot that shares the screen (the monkey): Watch looks without
    // acting, every frame it does not play, so that it sees each scene come
    // and go; Restart plays on from whatever the screen shows, as if it had
    // just arrived there.
    void Watch() { Look(); }
    void Restart() { location = Location::None; }

    bool Finished() const { return finished; }
    int ExitCode() const { return exitCode; }
    int LevelEnds() const { return levelEnds; }

private:
    void OnLevelComplete(fw::LevelCompleteEvent e);
    Location Look();

    std::optional<int> levels;
    BotView view;
    BotFinger finger;
    EarPlayer ear;
    RoomPlayer room;
    std::unique_ptr<ScreenPlayer> screen;  // in screen mode, instead of the three above
    Location location = Location::None;
    int levelEnds = 0;
    double lastEnd = 0.0;
    bool finished = false;
    int exitCode = 0;
};

}  // namespace ec::app::bot
