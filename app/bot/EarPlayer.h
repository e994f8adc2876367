// The bot's hands in the Ear location: each frame it looks at the view and
// moves the finger the way a careful player would.
//   brush, hook, tweezers  pick the nearest element of the instrument's kind
//                          and steer the tip to it along a path that keeps
//                          away from pimples (SteeringPlanner), with a short
//                          pause to look after each one;
//   hook holding wax       pulls it by dragging down, stroke after stroke;
//   tweezers holding hair  feathers the touch, holding while the needle is
//                          above the green zone's middle band and releasing
//                          while it is below;
//   laser                  keeps the finger down so the beam shows, steers the
//                          beam's end onto the nearest pimple and holds still
//                          while it burns;
//   fail mode              in the first turn that meets a pimple, pokes one
//                          pimple five times with the instrument in use
//                          (touch, back off, wait out its jolt, touch again).
// Steering is a proportional drag: each frame the finger moves a quarter of
// the way that would close the error, capped at a finger's speed, using the
// controls' feel (half the screen's width turns half a turn, a third of its
// height covers the whole depth); the instrument's own response closes the
// loop.
//
// Not here: what is seen (BotView), how a drag reaches the game (BotFinger).
#pragma once
#include "app/bot/BotFinger.h"
#include "app/bot/BotView.h"
#include "app/bot/GaugeHand.h"
#include "app/bot/SteeringPlanner.h"
#include "engine/core/Time.h"

namespace ec::app::bot {

enum class BotMode { Win, Fail, Screen };

class EarPlayer {
public:
    // Pace of the hand, in pixels per second of game time.
    static constexpr float kMaxFingerSpeed = 1200.0f;
    static constexpr float kPullSpeed = 720.0f;
    static constexpr float kGain = 0.25f;
    // Looking for the next target after one is done, seconds.
    static constexpr float kLookPause = 0.15f;
    static constexpr int kFailPokes = 5;

    explicit EarPlayer(BotMode mode) : mode(mode) {}

    void Act(const BotView& view, BotFinger& finger, float dt);
    // A new level (a new Ear scene): forget everything.
    void Reset();

private:
    enum class Poke { Approach, BackOff, Done };

    void Steer(const BotView& view, BotFinger& finger, game::EarElementType kind);
    void PullWax(BotFinger& finger);
    void Burn(const BotView& view, BotFinger& finger);
    void PokePimple(const BotView& view, BotFinger& finger);
    // Drags so that `from` moves toward `to` (canal coordinates).
    void DragToward(game::CanalPoint from, game::CanalPoint to, BotFinger& finger);
    // Follows `path` from `tip`, one waypoint after the other.
    void Follow(game::CanalPoint tip, BotFinger& finger);
    const SeenElement* Nearest(const BotView& view, game::CanalPoint from, game::EarElementType kind) const;
    static const SeenElement* Find(const BotView& view, const game::EarElementController* id);
    void PlanTo(const BotView& view, game::CanalPoint from, const SeenElement& target);

    BotMode mode;
    float dt = static_cast<float>(Time::kFrameSeconds);
    game::InstrumentType turn = game::InstrumentType::None;
    const game::EarElementController* target = nullptr;
    SteeringPath path;
    std::size_t waypoint = 0;
    float pause = 0.0f;
    GaugeHand gaugeHand;
    // Fail mode.
    const game::EarElementController* victim = nullptr;
    Poke poke = Poke::Approach;
    int pokes = 0;
    float sincePoke = 0.0f;
    bool failed = false;
    SteeringPlanner planner;
};

}  // namespace ec::app::bot
