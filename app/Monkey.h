// The monkey (--monkey SEED): random touches for as long as the run lasts, to
// show that no input breaks the game. Each frame it may put one of two fingers
// down anywhere on the screen, drag it (slow slides, fast flicks, jitter),
// hold it, lift it or have it cancelled; two fingers at once are common. It
// never puts down a third finger: three fingers open the debug console, a
// developer's tool with options that rewrite the saved progress on purpose.
//
// Random input seldom clears a level, so each visit to a location is
// time-boxed: the monkey has the first kEarTurnSeconds in the Ear (the Room:
// kRoomTurnSeconds), then lifts its fingers and hands over to the bot, which
// plays on from whatever state the monkey left until the location changes.
// So every level ends, by the monkey (a burst pimple, a lucky clean) or the
// bot, and the game comes back to the Room, where the monkey starts again.
// The counts are printed at the end of the run (Summary), and the bot's stall
// check still applies: a level that never ends is an error.
//
// Not here: the bot's play (bot::Bot), the run's limits (GameRun).
#pragma once
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <glm/glm.hpp>
#include "app/bot/Bot.h"

namespace ec::app {

class Monkey {
public:
    static constexpr double kEarTurnSeconds = 20.0;
    static constexpr double kRoomTurnSeconds = 6.0;

    explicit Monkey(std::uint32_t seed);
    void Tick();
    // "monkey: seed S, N touches, E visits to the Ear (M ended by the monkey), R returns to the Room"
    std::string Summary() const;
    int ReturnsToRoom() const { return returnsToRoom; }
    // 1 when the bot, on its turns, saw no level end for too long.
    int ExitCode() const { return bot.ExitCode(); }

private:
    struct Finger {
        bool down = false;
        glm::vec2 at{0.0f};
        glm::vec2 velocity{0.0f};  // pixels per frame while dragging
        int holdFrames = 0;        // frames left before it changes what it does
    };
    void Play();
    void Act(int id, Finger& f, glm::vec2 screen);
    void LiftAll();
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    bool Chance(float p) { return Uniform(0.0f, 1.0f) < p; }

    std::uint32_t seed;
    std::mt19937 rng;
    std::array<Finger, 2> fingers;
    bot::Bot bot;
    bot::BotView view;
    bot::Location location = bot::Location::None;
    double locationSince = 0.0;
    bool botTurn = false;
    long long touches = 0;
    int earVisits = 0;
    int endedByMonkey = 0;
    int returnsToRoom = 0;
};

}  // namespace ec::app
