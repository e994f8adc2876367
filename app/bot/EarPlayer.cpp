/*
 * Plays a level in the ear by turning what BotView saw into finger drags. Act decides afresh each
 * frame, in a fixed order: hands off without a steerable instrument, pull what is held, burn with
 * the laser, hurt a pimple in fail mode, and otherwise steer to the nearest element of the
 * instrument's kind. Steering and poking plan with PlanTo and share one `path` and `waypoint`,
 * which Follow advances over many frames.
 */
#include "app/bot/EarPlayer.h"

#include <algorithm>
#include <cmath>
#include "engine/input/Input.h"
#include "game/progression/InstrumentsManager.h"

namespace ec::app::bot {
namespace {
using game::EarElementType;
using game::InstrumentType;

// How the controls feel: half the screen's width turns half a turn, a third
// of its height covers the whole depth.
constexpr float kDegreesPerWidth = 360.0f;
constexpr float kDepthPerHeight = 3.0f * SteeringPlanner::kMaxDepth;
constexpr float kReachedAngle = 2.0f;
constexpr float kReachedDepth = 0.03f;
// A poke is in when the tip sits on the pimple; out when well clear of it.
constexpr float kPokeIn = 0.12f;
// Wider than kPokeIn so that the two phases do not flicker: at a distance of 0.2 an approach goes
// on approaching and a retreat goes on retreating.
constexpr float kPokeOut = 0.3f;
constexpr float kPokeBack = 0.4f;
constexpr float kJoltWait = 0.35f;  // a hurt pimple shrugs off touches for 0.2 s

// The turn is made an arc length at the tip's radius, so that it can be added to a depth: 90
// degrees count as about 1.57 radii.
float Distance(game::CanalPoint a, game::CanalPoint b) {
    return SteeringPlanner::kTipRadius * std::abs(glm::radians(game::TurnBetween(a.angle, b.angle))) + std::abs(b.depth - a.depth);
}

// Both limits must hold: 1.5 degrees and 0.02 of depth away is reached, 1 degree and 0.05 is not.
bool Reached(game::CanalPoint tip, game::CanalPoint at) {
    return std::abs(game::TurnBetween(tip.angle, at.angle)) < kReachedAngle && std::abs(at.depth - tip.depth) < kReachedDepth;
}

bool Pulled(EarElementType kind) { return kind == EarElementType::Wax || kind == EarElementType::Hair; }
}  // namespace

// Clearing `failed` lets fail mode burst a pimple again after the next arrival.
void EarPlayer::Reset() {
    turn = InstrumentType::None;
    target = nullptr;
    path = {};
    waypoint = 0;
    pause = 0.0f;
    gaugeHand.Reset();
    victim = nullptr;
    poke = Poke::Approach;
    pokes = 0;
    sincePoke = 0.0f;
    failed = false;
}

void EarPlayer::Act(const BotView& view, BotFinger& finger, float frameTime) {
    dt = frameTime;
    const SeenInstrument& ins = view.Instrument();
    if (!ins.steerable) {
        // Coming in, going out, or between turns: hands off.
        finger.Release();
        target = nullptr;
        gaugeHand.Reset();
        // Set only when a turn has just ended. Steer counts it down, so the wait is served once
        // the next instrument can be steered.
        if (turn != InstrumentType::None) pause = kLookPause;
        turn = InstrumentType::None;
        return;
    }
    turn = ins.type;
    const EarElementType kind = game::InstrumentsManager::GetEarElementTypeByInstrument(ins.type);

    // A wax or hair moving with the instrument is being held: pull it out.
    if (Pulled(kind))
        for (const SeenElement& e : view.Elements())
            if (e.attached && e.kind == kind) {
                if (ins.type == InstrumentType::Tweezers) gaugeHand.Act(view.Gauge(), finger);
                else PullWax(finger);
                target = nullptr;
                // Renewed on every frame of the pull, so the full pause starts when the element is
                // gone.
                pause = kLookPause;
                return;
            }
    gaugeHand.Reset();

    if (ins.type == InstrumentType::Laser) {
        Burn(view, finger);
        return;
    }
    if (mode == BotMode::Fail && !failed) {
        PokePimple(view, finger);
        // A level with no pimple leaves the victim null, and play goes on as in win mode.
        if (victim) return;
    }
    Steer(view, finger, kind);
}

// The pointer is good for this frame only, as the view refills its list; between frames keep the
// id. Null also means that the element is off screen.
const SeenElement* EarPlayer::Find(const BotView& view, const game::EarElementController* id) {
    for (const SeenElement& e : view.Elements())
        if (e.id == id) return &e;
    return nullptr;
}

const SeenElement* EarPlayer::Nearest(const BotView& view, game::CanalPoint from, EarElementType kind) const {
    const SeenElement* best = nullptr;
    float bestDistance = 0.0f;
    for (const SeenElement& e : view.Elements()) {
        if (!e.inPlace || e.kind != kind) continue;
        const float d = Distance(from, e.at);
        if (!best || d < bestDistance) {
            best = &e;
            bestDistance = d;
        }
    }
    return best;
}

void EarPlayer::PlanTo(const BotView& view, game::CanalPoint from, const SeenElement& to) {
    planner.ClearObstacles();
    // The goal itself must not be an obstacle, or a path to a pimple would have to avoid its own
    // end.
    for (const SeenElement& e : view.Elements())
        if (e.inPlace && e.kind == EarElementType::Pimple && e.id != to.id) planner.AddObstacle(e.at);
    path = planner.Plan(from, to.at);
    waypoint = 0;
}

void EarPlayer::Steer(const BotView& view, BotFinger& finger, EarElementType kind) {
    const game::CanalPoint tip = view.Instrument().tip;
    if (target) {
        const SeenElement* t = Find(view, target);
        if (!t || !t->inPlace) {
            target = nullptr;  // taken: look for the next one
            pause = kLookPause;
        }
    }
    // The finger is left as it is, neither moved nor lifted. The frame that uses up the pause
    // still returns, so movement starts on the next one.
    if (pause > 0.0f) {
        pause -= dt;
        return;
    }
    if (!target) {
        const SeenElement* next = Nearest(view, tip, kind);
        if (!next) {
            finger.Release();
            return;
        }
        target = next->id;
        PlanTo(view, tip, *next);
    }
    Follow(tip, finger);
}

void EarPlayer::Follow(game::CanalPoint tip, BotFinger& finger) {
    if (path.count == 0) return;
    while (waypoint + 1 < path.count && Reached(tip, path.points[waypoint])) ++waypoint;
    // The loop stops at the last point, so the index stays inside the path and the tip is drawn to
    // the end until the target is taken.
    DragToward(tip, path.points[waypoint], finger);
}

void EarPlayer::DragToward(game::CanalPoint from, game::CanalPoint to, BotFinger& finger) {
    const glm::vec2 screen = glm::vec2(Input::ScreenSize());
    // The drag is proportional to what is left: 36 degrees on a screen 1080 wide is 108 pixels
    // times kGain, and it shrinks as the tip closes in.
    glm::vec2 d{kGain * game::TurnBetween(from.angle, to.angle) / kDegreesPerWidth * screen.x,
                kGain * (to.depth - from.depth) / kDepthPerHeight * screen.y};
    const float step = kMaxFingerSpeed * dt;
    const float len = glm::length(d);
    // Shortening both parts alike keeps the direction. A zero length never gets here, so the
    // division holds.
    if (len > step) d *= step / len;
    finger.Drag(d);
}

// Downward is outward, since DragToward maps growing depth to upward movement.
void EarPlayer::PullWax(BotFinger& finger) { finger.Drag({0.0f, -kPullSpeed * dt}); }

void EarPlayer::Burn(const BotView& view, BotFinger& finger) {
    const SeenBeam& beam = view.Beam();
    if (!beam.shown || beam.burning) {
        finger.Hold();  // down fires the beam; still while it burns
        return;
    }
    // Steers by where the beam ends, not by the instrument's tip, because the end is what must
    // meet the pimple.
    const game::CanalPoint end = game::ToCanal(beam.end);
    const SeenElement* pimple = Nearest(view, end, EarElementType::Pimple);
    if (!pimple) {
        finger.Release();
        return;
    }
    DragToward(end, pimple->at, finger);
}

void EarPlayer::PokePimple(const BotView& view, BotFinger& finger) {
    const game::CanalPoint tip = view.Instrument().tip;
    const SeenElement* v = victim ? Find(view, victim) : nullptr;
    // A victim that left the view or is no longer in place counts as burst.
    if (victim && (!v || !v->inPlace)) {
        failed = true;  // it burst
        victim = nullptr;
        finger.Release();
        return;
    }
    if (!v) {
        v = Nearest(view, tip, EarElementType::Pimple);
        if (!v) return;  // nothing to hurt in this level
        victim = v->id;
        poke = Poke::Approach;
        pokes = 0;
        PlanTo(view, tip, *v);
    }
    sincePoke += dt;
    const float distance = SteeringPlanner::TipDistance(tip, v->at);
    if (poke == Poke::Approach) {
        // The touch is counted once, on entry; the change of phase keeps the following frames from
        // counting it again.
        if (distance < kPokeIn) {
            ++pokes;
            sincePoke = 0.0f;
            poke = Poke::BackOff;
            return;
        }
        Follow(tip, finger);
        return;
    }
    // Back off along its angle until clear, and let its jolt pass.
    if (distance > kPokeOut && sincePoke > kJoltWait) {
        // No new plan is needed: the tip retreated along the pimple's own angle, so a single point
        // leads straight back.
        poke = Poke::Approach;
        path = {};
        path.points[path.count++] = v->at;
        path.clear = true;
        waypoint = 0;
        return;
    }
    // A pimple at depth 0.9 gives a retreat to 0.5; one at 0.25 stops at 0, so the goal does not
    // turn negative.
    DragToward(tip, {v->at.angle, std::max(0.0f, v->at.depth - kPokeBack)}, finger);
}

}  // namespace ec::app::bot
