#include "app/bot/ScreenEarPlayer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include "app/bot/ScreenMemory.h"

namespace ec::app::bot {
namespace {
using game::EarElementType;
using game::InstrumentType;

constexpr float kGrown = 0.5f;
constexpr float kStill = 0.5f;       // pixels a frame: not moving

constexpr float kPi = 3.14159265f;
constexpr float kMinMove = 2.0f;       // pixels the point must move for a stroke to teach anything
constexpr float kMinDrag = 5.0f;       // pixels of drag along an axis that teach its rate
constexpr float kSameMarker = 4.0f;    // pixels a marker of the wall may seem to move (its pulse)
constexpr float kSeamJump = 0.4f;      // of the map's width: a marker's step that is a jump across the seam
constexpr float kNoiseDrift = 0.105f;  // tan of the hand's direction error

float WrapRadians(float a) {
    a = std::fmod(a, 2.0f * kPi);
    if (a <= -kPi) a += 2.0f * kPi;
    if (a > kPi) a -= 2.0f * kPi;
    return a;
}

float AngleAbout(glm::vec2 centre, glm::vec2 p) { return std::atan2(p.y - centre.y, p.x - centre.x); }

// The centre of the circle nearest to the points (a least-squares fit of
// x² + y² + Dx + Ey + F = 0); none when they lie on a line.
std::optional<glm::vec2> CircleCentre(std::span<const glm::vec2> points) {
    if (points.size() < 3) return std::nullopt;
    const glm::dvec2 o = points[0];
    glm::dmat3 a(0.0);
    glm::dvec3 b(0.0);
    for (const glm::vec2& q : points) {
        const glm::dvec2 p = glm::dvec2(q) - o;
        const glm::dvec3 u(p.x, p.y, 1.0);
        a += glm::outerProduct(u, u);
        b -= u * glm::dot(p, p);
    }
    if (std::abs(glm::determinant(a)) < 1e-6) return std::nullopt;
    const glm::dvec3 s = glm::inverse(a) * b;
    return glm::vec2(o + glm::dvec2(-0.5 * s.x, -0.5 * s.y));
}

// What each instrument is for, as its first-use hint tells a player.
EarElementType Cleans(InstrumentType i) {
    switch (i) {
        case InstrumentType::Brush: return EarElementType::Debris;
        case InstrumentType::Hook: return EarElementType::Wax;
        case InstrumentType::Tweezers: return EarElementType::Hair;
        case InstrumentType::Laser: return EarElementType::Pimple;
        default: return EarElementType::None;
    }
}

// A rate eased toward what one stroke showed: half way in proportion, at
// most by a factor of two a stroke, and never flipped by one odd stroke.
float Eased(float rate, float seen) {
    const float ratio = seen / rate;
    if (!(ratio > 0.0f)) return rate;
    return rate * std::sqrt(std::clamp(ratio, 0.25f, 4.0f));
}

bool OnTheWall(const ScreenElement& e) { return !e.carried && e.size >= kGrown; }

const ScreenElement* Find(const ScreenFrame& seen, int mark) {
    for (std::size_t k = 0; k < seen.elementCount; ++k)
        if (seen.elements[k].mark == mark) return &seen.elements[k];
    return nullptr;
}

// The element of that kind the instrument is carrying out (a wax, a hair).
const ScreenElement* Held(const ScreenFrame& seen, EarElementType kind) {
    for (std::size_t k = 0; k < seen.elementCount; ++k) {
        const ScreenElement& e = seen.elements[k];
        if (e.carried && e.kind == kind && e.size >= kGrown) return &e;
    }
    return nullptr;
}
}  // namespace

void ScreenEarPlayer::Reset() {
    phase = Phase::Waiting;
    instrument = InstrumentType::None;
    still = 0.0f;
    byMap = false;
    feel = {};
    mapFeel = {};
    learnt = 0;
    pathCount = 0;
    stroking = false;
    ForgetTarget();
    gaugeHand.Reset();
}

void ScreenEarPlayer::ForgetTarget() {
    target = -1;
    hasMapTarget = false;
    onIt = 0.0f;
    probes = 0;
}

float ScreenEarPlayer::Uniform(float low, float high) {
    return low + (high - low) * static_cast<float>(static_cast<double>(rng()) / 4294967296.0);
}

bool ScreenEarPlayer::Point(const ScreenFrame& seen, glm::vec2& out) const {
    if (byMap) {
        out = seen.map.tip.at;
        return seen.map.shown && seen.map.tip.shown;
    }
    if (seen.instrument.kind == InstrumentType::Laser) {
        out = seen.beam.end;
        return seen.beam.shown;
    }
    out = seen.instrument.tip;
    return seen.instrument.tipShown;
}

void ScreenEarPlayer::Act(const ScreenFrame& seen, BotFinger& finger, float dt) {
    if (!seen.instrument.shown || seen.instrument.kind != instrument) {
        // Coming in, going out or changed: start again with this one.
        if (phase != Phase::Waiting) finger.Release();
        Reset();
        instrument = seen.instrument.shown ? seen.instrument.kind : InstrumentType::None;
        return;
    }
    switch (phase) {
        case Phase::Waiting: Wait(seen, finger, dt); break;
        case Phase::Learning: Learn(seen, finger); break;
        case Phase::Playing: Play(seen, finger, dt); break;
    }
    if (phase == Phase::Learning || phase == Phase::Playing) Stroking(seen, finger, dt);
}

void ScreenEarPlayer::Wait(const ScreenFrame& seen, BotFinger& finger, float dt) {
    finger.Release();
    // Still as the map or the picture shows it.
    const bool onMap = seen.map.shown && seen.map.tip.shown;
    const glm::vec2 tip = onMap ? seen.map.tip.at : seen.instrument.tip;
    if (!onMap && !seen.instrument.tipShown) return;
    const bool moving = glm::length(tip - lastTip) > kStill;
    lastTip = tip;
    still = moving ? 0.0f : still + dt;
    if (still < kSettle) return;
    phase = Phase::Learning;
    learnt = 0;
    byMap = seen.map.shown && seen.map.tip.shown;
    if (byMap) {
        if (!periodSeen) period = std::max(1.0f, MapPeriod(seen));
        entryRow = seen.map.tip.at.y;  // it comes in at the entry
    }
    if (instrument == InstrumentType::Laser) finger.Hold();  // the beam shows while touching
}

void ScreenEarPlayer::Learn(const ScreenFrame& seen, BotFinger& finger) {
    if (stroking) return;
    glm::vec2 at;
    if (!Point(seen, at)) {
        finger.Hold();
        return;
    }
    if (learnt == 2) {
        phase = Phase::Playing;
        return;
    }
    const glm::vec2 stroke = (byMap ? kLearnOnMap : kLearnInPicture) * seen.screen;
    StartStroke(seen, learnt == 0 ? glm::vec2(stroke.x, 0.0f) : glm::vec2(0.0f, stroke.y), false);
}

void ScreenEarPlayer::Learnt(glm::vec2 moved) {
    // A stroke that moved nothing (it was still arriving, or held) is tried again.
    if (glm::length(moved) < kMinMove || pathCount < 3) return;
    const glm::vec2 from = path[0];
    const glm::vec2 to = path[pathCount - 1];
    if (learnt == 0) {
        const auto centre = CircleCentre({path.data(), pathCount});
        if (!centre || std::abs(strokeDone.x) < kMinDrag) return;
        feel.centre = *centre;
        feel.turnPerPixel = WrapRadians(AngleAbout(*centre, to) - AngleAbout(*centre, from)) / strokeDone.x;
        if (feel.turnPerPixel != 0.0f) learnt = 1;
        return;
    }
    const float in = glm::length(to - feel.centre) - glm::length(from - feel.centre);
    if (std::abs(strokeDone.y) < kMinDrag || std::abs(in) < kMinMove) return;
    feel.inPerPixel = in / strokeDone.y;
    learnt = 2;
}

void ScreenEarPlayer::Refine(glm::vec2 from, glm::vec2 to) {
    // Each rate from the part of the stroke that drives it (Eased).
    if (std::abs(strokeDone.x) >= kMinDrag) {
        const float rate = WrapRadians(AngleAbout(feel.centre, to) - AngleAbout(feel.centre, from)) / strokeDone.x;
        feel.turnPerPixel = Eased(feel.turnPerPixel, rate);
    }
    if (std::abs(strokeDone.y) >= kMinDrag) {
        const float in = glm::length(to - feel.centre) - glm::length(from - feel.centre);
        const int way = strokeDone.y > 0.0f ? 1 : -1;
        if (std::abs(in) < kMinMove && std::abs(strokeDone.y) > 2.0f * kMinDrag) {
            feel.blocked = way;  // as deep or as shallow as it goes
            return;
        }
        feel.blocked = 0;
        feel.inPerPixel = Eased(feel.inPerPixel, in / strokeDone.y);
    }
}

void ScreenEarPlayer::StartStroke(const ScreenFrame& seen, glm::vec2 delta, bool noisy) {
    if (noisy) {
        const float turn = glm::radians(Uniform(-kTurnNoise, kTurnNoise));
        const float length = 1.0f + Uniform(-kLengthNoise, kLengthNoise);
        const float c = std::cos(turn), s = std::sin(turn);
        delta = length * glm::vec2(c * delta.x - s * delta.y, s * delta.x + c * delta.y);
    }
    stroking = true;
    strokeLeft = delta;
    // A short stroke is slow, as a hand's is: the game reads the finger's
    // movement once a frame, and a flick of a frame or two says little.
    strokeSpeed = std::min(kFingerSpeed, glm::length(delta) / kStrokeTime);
    strokeDone = glm::vec2(0.0f);
    strokeFromSeen = Point(seen, strokeFrom);
    pathCount = 0;
    strokeWait = static_cast<float>(ScreenMemory::kDelay) + kAfterStroke;
}

bool ScreenEarPlayer::Stroking(const ScreenFrame& seen, BotFinger& finger, float dt) {
    if (!stroking) return false;
    if (glm::vec2 p; Point(seen, p) && pathCount < kPathPoints) {
        if (byMap && pathCount >= 2) SeamCrossed(p);
        path[pathCount++] = p;
    }
    const float left = glm::length(strokeLeft);
    if (left > 0.0f) {
        const glm::vec2 step = strokeLeft * std::min(1.0f, strokeSpeed * dt / left);
        const bool wasDown = finger.IsDown();
        const glm::vec2 before = finger.Position();
        finger.Drag(step);
        // A re-grip lands without moving anything: only slides count.
        if (wasDown && finger.IsDown()) {
            strokeDone += finger.Position() - before;
            strokeLeft -= step;
            if (glm::length(strokeLeft) < 0.01f) strokeLeft = glm::vec2(0.0f);
        }
        return true;
    }
    strokeWait -= dt;
    if (strokeWait > 0.0f) return true;
    stroking = false;
    // What the stroke did on screen teaches how the point answers.
    glm::vec2 at;
    if (!strokeFromSeen || !Point(seen, at)) return false;
    if (byMap) {
        // Across the map's seam the marker jumps a turn.
        glm::vec2 moved = at - strokeFrom;
        moved.x = std::remainder(moved.x, period);
        if (phase == Phase::Learning) LearntOnMap(moved);
        else RefineOnMap(moved);
    } else if (phase == Phase::Learning) {
        Learnt(at - strokeFrom);
    } else {
        Refine(strokeFrom, at);
    }
    return false;
}

void ScreenEarPlayer::SeamCrossed(glm::vec2 now) {
    // A marker crossing the map's seam jumps a turn less the step it made:
    // take the step as the one before.
    const glm::vec2 last = path[pathCount - 1];
    const float step = last.x - path[pathCount - 2].x;
    const float jump = now.x - last.x;
    if (std::abs(jump) < kSeamJump * period || std::abs(step) > kSeamJump * period) return;
    period = std::abs(jump - step);
    periodSeen = true;
}

void ScreenEarPlayer::LearntOnMap(glm::vec2 moved) {
    const int axis = learnt;
    if (std::abs(strokeDone[axis]) < kMinDrag || std::abs(moved[axis]) < kMinMove) return;  // try again
    (axis == 0 ? mapFeel.across : mapFeel.up) = moved[axis] / strokeDone[axis];
    ++learnt;
}

void ScreenEarPlayer::RefineOnMap(glm::vec2 moved) {
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(strokeDone[axis]) < kMinDrag) continue;
        float& rate = axis == 0 ? mapFeel.across : mapFeel.up;
        if (axis == 1) {
            if (std::abs(moved.y) < kMinMove && std::abs(strokeDone.y) > 2.0f * kMinDrag) {
                mapFeel.blocked = strokeDone.y > 0.0f ? 1 : -1;  // as deep or as shallow as it goes
                continue;
            }
            mapFeel.blocked = 0;
        }
        rate = Eased(rate, moved[axis] / strokeDone[axis]);
    }
}

bool ScreenEarPlayer::AimOnScreen(const ScreenFrame& seen, EarElementType kind, glm::vec2 from, glm::vec2& goal,
                                  bool& last) {
    last = true;
    if (target >= 0)
        if (const ScreenElement* t = Find(seen, target); t && OnTheWall(*t)) {
            goal = t->at;
            return true;
        }
    ForgetTarget();
    const ScreenElement* best = nullptr;
    for (std::size_t k = 0; k < seen.elementCount; ++k) {
        const ScreenElement& e = seen.elements[k];
        if (e.kind != kind || !OnTheWall(e)) continue;
        if (!best || glm::length(e.at - from) < glm::length(best->at - from)) best = &e;
    }
    if (!best) return false;
    target = best->mark;
    goal = best->at;
    return true;
}

bool ScreenEarPlayer::AimOnMap(const ScreenFrame& seen, EarElementType kind, glm::vec2 from, glm::vec2& goal, bool& last) {
    const ScreenMap& map = seen.map;
    const auto across = [this, from](glm::vec2 at) {
        return glm::length(glm::vec2(std::remainder(at.x - from.x, period), at.y - from.y));
    };
    // The marker aimed at is still drawn where it was (markers of the wall
    // never move; they only pulse), else it was taken: pick the nearest.
    const ScreenMarker* aimed = nullptr;
    for (std::size_t k = 0; k < map.elementCount; ++k) {
        const ScreenMarker& m = map.elements[k];
        if (m.kind != kind) continue;
        if (hasMapTarget && glm::length(m.at - mapTarget) < kSameMarker) aimed = &m;
    }
    if (!aimed) {
        ForgetTarget();
        for (std::size_t k = 0; k < map.elementCount; ++k) {
            const ScreenMarker& m = map.elements[k];
            if (m.kind == kind && (!aimed || across(m.at) < across(aimed->at))) aimed = &m;
        }
        if (!aimed) return false;
        hasMapTarget = true;
    }
    mapTarget = aimed->at;

    // The laser cannot hurt a pimple; the others keep their reach clear of them.
    route.Clear();
    if (instrument != InstrumentType::Laser) {
        const glm::vec2 reach = map.reach.shown ? map.reach.size : map.tip.size;
        route.Keep(0.5f * reach * kKeepAway);
        for (std::size_t k = 0; k < map.elementCount; ++k)
            if (map.elements[k].kind == EarElementType::Pimple) route.AddPimple(map.elements[k].at);
    }
    const MapPath way = route.Plan(from, mapTarget, period, entryRow);
    for (std::size_t i = 0; i < way.count; ++i) {
        goal = way.points[i];
        last = i + 1 == way.count;
        if (last || glm::length(goal - from) > 2.0f * kOnIt) break;
    }
    return true;
}

bool ScreenEarPlayer::StrokeOnScreen(glm::vec2 from, glm::vec2 to, glm::vec2& stroke) const {
    // The turn and the push that bring the point onto it, about the centre.
    const float turn = WrapRadians(AngleAbout(feel.centre, to) - AngleAbout(feel.centre, from));
    const float out = glm::length(to - feel.centre) - glm::length(from - feel.centre);
    stroke = {turn / feel.turnPerPixel, out / feel.inPerPixel};
    if (feel.blocked != 0 && stroke.y * static_cast<float>(feel.blocked) > 0.0f) stroke.y = 0.0f;
    const float across = std::abs(turn) * glm::length(to - feel.centre);
    const float along = stroke.y == 0.0f ? 0.0f : std::abs(out);
    return across > kOnIt || along > kOnIt;
}

bool ScreenEarPlayer::StrokeOnMap(glm::vec2 from, glm::vec2 to, glm::vec2& stroke) const {
    glm::vec2 gap = to - from;
    if (mapFeel.blocked != 0 && gap.y * static_cast<float>(mapFeel.blocked) > 0.0f) gap.y = 0.0f;
    stroke = {gap.x / mapFeel.across, gap.y / mapFeel.up};
    return glm::length(gap) > kOnIt;
}

void ScreenEarPlayer::BackOff(const ScreenFrame& seen) {
    const ScreenMarker* nearest = nullptr;
    const glm::vec2 tip = seen.map.tip.at;
    for (std::size_t k = 0; k < seen.map.elementCount; ++k) {
        const ScreenMarker& m = seen.map.elements[k];
        if (m.kind == EarElementType::Pimple && (!nearest || glm::length(m.at - tip) < glm::length(nearest->at - tip)))
            nearest = &m;
    }
    if (!nearest) return;
    glm::vec2 away = tip - nearest->at;
    away.x = std::remainder(away.x, period);
    if (glm::length(away) < 1e-3f) away = {0.0f, -1.0f};  // out of the canal
    // Out to the room kept around a pimple, that way.
    const glm::vec2 reach = seen.map.reach.shown ? seen.map.reach.size : seen.map.tip.size;
    const glm::vec2 onMap = glm::normalize(away) * 0.5f * reach * kKeepAway;
    StartStroke(seen, {onMap.x / mapFeel.across, onMap.y / mapFeel.up}, true);
}

void ScreenEarPlayer::Play(const ScreenFrame& seen, BotFinger& finger, float dt) {
    const EarElementType kind = Cleans(instrument);
    // A wax or hair coming out with the instrument: pull it, or feather the gauge.
    if (instrument == InstrumentType::Hook || instrument == InstrumentType::Tweezers)
        if (Held(seen, kind)) {
            stroking = false;
            ForgetTarget();
            if (instrument == InstrumentType::Tweezers) gaugeHand.Act(seen.gauge, finger);
            else finger.Drag({0.0f, -kPullSpeed * dt});
            return;
        }
    gaugeHand.Reset();
    const bool laser = instrument == InstrumentType::Laser;
    // Too close to a pimple: stop, and move away from the nearest one.
    if (byMap && !laser && seen.map.cue == TipCue::Danger) {
        if (stroking && strokeLeft != glm::vec2(0.0f)) strokeLeft = glm::vec2(0.0f);
        else if (!stroking) BackOff(seen);
        return;
    }
    if (stroking) return;

    glm::vec2 at;
    if (!Point(seen, at)) {
        if (laser) finger.Hold();
        return;
    }
    if (laser && seen.beam.burning) {
        finger.Hold();  // still while it burns
        return;
    }
    glm::vec2 goal;
    bool last = true;
    if (!(byMap ? AimOnMap(seen, kind, at, goal, last) : AimOnScreen(seen, kind, at, goal, last))) {
        finger.Release();
        return;
    }
    glm::vec2 stroke;
    if (byMap ? StrokeOnMap(at, goal, stroke) : StrokeOnScreen(at, goal, stroke)) {
        onIt = 0.0f;
        stroke *= kGain;
        const float length = glm::length(stroke);
        float longest = kMaxStroke;
        // Among pimples, strokes short enough that the hand's drift stays
        // within half the room kept around them.
        if (byMap && route.Pimples() > 0) {
            const glm::vec2 room = 0.5f * route.Kept();
            const float allowed = std::abs(stroke.x) >= std::abs(stroke.y) ? room.y / (kNoiseDrift * std::abs(mapFeel.up))
                                                                           : room.x / (kNoiseDrift * std::abs(mapFeel.across));
            longest = std::min(longest, std::max(kOnIt, allowed));
        }
        if (length > longest) stroke *= longest / length;
        StartStroke(seen, stroke, true);
        return;
    }
    // On it. Give it a look; on the map, the reach outline says whether it
    // is being taken (wait a little) or the next small move takes it (make
    // it); else, push in or pull out a little further each time (in the
    // picture the depth cannot be seen).
    onIt += dt;
    if (onIt < kLook) return;
    if (byMap && seen.map.cue == TipCue::Touching && onIt < kLook + kTakeWait) return;
    onIt = 0.0f;
    if (byMap && seen.map.cue == TipCue::InReach && last) {
        glm::vec2 nudge = goal - at;
        const float gap = glm::length(nudge);
        if (gap > 0.0f) {
            stroke = {nudge.x / mapFeel.across, nudge.y / mapFeel.up};
            if (glm::length(stroke) < kNudge) stroke *= kNudge / glm::length(stroke);
            StartStroke(seen, stroke, true);
            return;
        }
    }
    const int n = probes++ % kMaxProbes;
    const float push = kProbeStep * static_cast<float>(n / 2 + 1) * (n % 2 == 0 ? 1.0f : -1.0f);
    StartStroke(seen, {0.0f, push}, true);
}

}  // namespace ec::app::bot
