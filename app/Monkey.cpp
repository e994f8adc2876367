#include "app/Monkey.h"

#include <algorithm>
#include <fmt/format.h>
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace ec::app {

// Finger ids apart from the bot's, so a hand-over never confuses the two.
constexpr int kFirstFingerId = 1;

Monkey::Monkey(std::uint32_t seed) : seed(seed), rng(seed), bot(bot::BotMode::Win, std::nullopt) {}

void Monkey::Tick() {
    view.Look();
    if (view.Where() != location) {
        if (location == bot::Location::Ear && view.Where() == bot::Location::Room) {
            ++returnsToRoom;
            if (!botTurn) ++endedByMonkey;
        }
        if (view.Where() == bot::Location::Ear) ++earVisits;
        if (botTurn) bot.Tick();  // it sees the change and lifts its finger
        location = view.Where();
        locationSince = Time::GameTime();
        botTurn = false;
    }
    const double turn = location == bot::Location::Ear ? kEarTurnSeconds : kRoomTurnSeconds;
    if (!botTurn && location != bot::Location::None && Time::GameTime() - locationSince > turn) {
        LiftAll();
        bot.Restart();
        botTurn = true;
    }
    if (botTurn) {
        bot.Tick();
    } else {
        bot.Watch();
        Play();
    }
}

void Monkey::Play() {
    const glm::vec2 screen = Input::ScreenSize();
    for (int i = 0; i < static_cast<int>(fingers.size()); ++i) Act(kFirstFingerId + i, fingers[static_cast<std::size_t>(i)], screen);
}

void Monkey::Act(int id, Finger& f, glm::vec2 screen) {
    if (!f.down) {
        // The second finger goes down less often: multi-touch, not a crowd.
        if (!Chance(id == kFirstFingerId ? 0.2f : 0.05f)) return;
        f.down = true;
        f.at = {Uniform(0.0f, screen.x - 1.0f), Uniform(0.0f, screen.y - 1.0f)};
        f.velocity = {0.0f, 0.0f};
        f.holdFrames = 0;
        Input::FingerDown(id, f.at);
        ++touches;
        return;
    }
    if (f.holdFrames > 0) {
        --f.holdFrames;
    } else {
        const float pick = Uniform(0.0f, 1.0f);
        if (pick < 0.25f) {  // lift: a tap when it was short
            Input::FingerUp(id, f.at);
            f.down = false;
            return;
        }
        if (pick < 0.26f) {  // the system takes the touch away
            Input::FingerCancel(id);
            f.down = false;
            return;
        }
        if (pick < 0.40f) f.velocity = {0.0f, 0.0f};                                   // hold still
        else if (pick < 0.50f) f.velocity = {Uniform(-120, 120), Uniform(-120, 120)};  // flick
        else f.velocity = {Uniform(-15, 15), Uniform(-15, 15)};                         // slide
        f.holdFrames = static_cast<int>(Uniform(1.0f, 12.0f));
    }
    if (f.velocity != glm::vec2(0.0f)) {
        // Fingers stay on the glass: a drag stops at the screen's edge.
        f.at = glm::clamp(f.at + f.velocity + glm::vec2(Uniform(-2, 2), Uniform(-2, 2)), glm::vec2(0.0f), screen - 1.0f);
        Input::FingerMove(id, f.at);
    }
}

void Monkey::LiftAll() {
    for (int i = 0; i < static_cast<int>(fingers.size()); ++i) {
        Finger& f = fingers[static_cast<std::size_t>(i)];
        if (f.down) Input::FingerUp(kFirstFingerId + i, f.at);
        f.down = false;
    }
}

std::string Monkey::Summary() const {
    return fmt::format("monkey: seed {}, {} touches, {} visits to the Ear ({} ended by the monkey), {} returns to the Room",
                       seed, touches, earVisits, endedByMonkey, returnsToRoom);
}

}  // namespace ec::app
