#include "app/bot/ScreenEarPlayer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include "app/bot/ScreenMemory.h"

namespace ec::app::bot {
namespace {
using fw::EarElementType;
using fw::InstrumentType;

constexpr float kGrown = 0.5f;
constexpr float kStill = 0.5f;       // pixels a frame: not moving

constexpr float kPi = 3.14159265f;
constexpr float kMinMove = 2.0f;       // pixels the point must move for a stroke to teach anything
constexpr float kMinDrag = 5.0f;       // pixels of drag along an axis that teach its rate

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
    feel = {};
    learnt = 0;
    pathCount = 0;
    stroking = false;
    target = -1;
    onIt = 0.0f;
    probes = 0;
    gaugeHand.Reset();
}

float ScreenEarPlayer::Uniform(float low, float high) {
    return low + (high - low) * static_cast<float>(static_cast<double>(rng()) / 4294967296.0);
}

bool ScreenEarPlayer::Point(const ScreenFrame& seen, glm::vec2& out) const {
    if (seen.instrument.kind == InstrumentType::Laser) {
        out = seen.beam.end;
        return seen.beam.shown;
    }
    out = seen.instrument.tip;
    return seen.instrument.shown;
}

void ScreenEarPlayer::Act(const ScreenFrame& seen, BotFinger& finger, float dt) {
    if (!seen.instrument.shown || seen.instrument.kind != instrument) {
        // Coming in, going out or changed: start again with this one.
        if (phase != Phase::Waiting) finger.Release();
        Reset();
        instrument = seen.instrument.shown ? seen.instrument.kind : InstrumentType::None;
        lastTip = seen.instrument.tip;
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
    const bool moving = glm::length(seen.instrument.tip - lastTip) > kStill;
    lastTip = seen.instrument.tip;
    still = moving ? 0.0f : still + dt;
    if (still < kSettle) return;
    phase = Phase::Learning;
    learnt = 0;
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
    StartStroke(seen, learnt == 0 ? glm::vec2(kLearnTurn, 0.0f) : glm::vec2(0.0f, kLearnPush), false);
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
    // Each rate from the part of the stroke that drives it, eased toward what
    // this stroke showed, and never flipped by one odd stroke.
    if (std::abs(strokeDone.x) >= kMinDrag) {
        const float rate = WrapRadians(AngleAbout(feel.centre, to) - AngleAbout(feel.centre, from)) / strokeDone.x;
        const float ratio = rate / feel.turnPerPixel;
        if (ratio > 0.3f && ratio < 3.0f) feel.turnPerPixel = 0.5f * (feel.turnPerPixel + rate);
    }
    if (std::abs(strokeDone.y) >= kMinDrag) {
        const float in = glm::length(to - feel.centre) - glm::length(from - feel.centre);
        const int way = strokeDone.y > 0.0f ? 1 : -1;
        if (std::abs(in) < kMinMove && std::abs(strokeDone.y) > 2.0f * kMinDrag) {
            feel.blocked = way;  // as deep or as shallow as it goes
            return;
        }
        feel.blocked = 0;
        const float rate = in / strokeDone.y;
        const float ratio = rate / feel.inPerPixel;
        if (ratio > 0.3f && ratio < 3.0f) feel.inPerPixel = 0.5f * (feel.inPerPixel + rate);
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
    strokeDone = glm::vec2(0.0f);
    strokeFromSeen = Point(seen, strokeFrom);
    pathCount = 0;
    strokeWait = static_cast<float>(ScreenMemory::kDelay) + kAfterStroke;
}

bool ScreenEarPlayer::Stroking(const ScreenFrame& seen, BotFinger& finger, float dt) {
    if (!stroking) return false;
    if (glm::vec2 p; Point(seen, p) && pathCount < kPathPoints) path[pathCount++] = p;
    const float left = glm::length(strokeLeft);
    if (left > 0.0f) {
        const glm::vec2 step = strokeLeft * std::min(1.0f, kFingerSpeed * dt / left);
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
    if (phase == Phase::Learning) Learnt(at - strokeFrom);
    else Refine(strokeFrom, at);
    return false;
}

const ScreenElement* ScreenEarPlayer::Target(const ScreenFrame& seen, EarElementType kind, glm::vec2 from) {
    if (target >= 0)
        if (const ScreenElement* t = Find(seen, target); t && OnTheWall(*t)) return t;
    target = -1;
    onIt = 0.0f;
    probes = 0;
    const ScreenElement* best = nullptr;
    for (std::size_t k = 0; k < seen.elementCount; ++k) {
        const ScreenElement& e = seen.elements[k];
        if (e.kind != kind || !OnTheWall(e)) continue;
        if (!best || glm::length(e.at - from) < glm::length(best->at - from)) best = &e;
    }
    if (best) target = best->mark;
    return best;
}

void ScreenEarPlayer::Play(const ScreenFrame& seen, BotFinger& finger, float dt) {
    const EarElementType kind = Cleans(instrument);
    // A wax or hair coming out with the instrument: pull it, or feather the gauge.
    if (instrument == InstrumentType::Hook || instrument == InstrumentType::Tweezers)
        if (Held(seen, kind)) {
            stroking = false;
            target = -1;
            if (instrument == InstrumentType::Tweezers) gaugeHand.Act(seen.gauge, finger);
            else finger.Drag({0.0f, -kPullSpeed * dt});
            return;
        }
    gaugeHand.Reset();
    if (stroking) return;

    const bool laser = instrument == InstrumentType::Laser;
    glm::vec2 at;
    if (!Point(seen, at)) {
        if (laser) finger.Hold();
        return;
    }
    if (laser && seen.beam.burning) {
        finger.Hold();  // still while it burns
        return;
    }
    const ScreenElement* t = Target(seen, kind, at);
    if (!t) {
        finger.Release();
        return;
    }
    // The turn and the push that bring the point onto it, about the centre.
    const float turn = WrapRadians(AngleAbout(feel.centre, t->at) - AngleAbout(feel.centre, at));
    const float out = glm::length(t->at - feel.centre) - glm::length(at - feel.centre);
    glm::vec2 stroke{turn / feel.turnPerPixel, out / feel.inPerPixel};
    if (feel.blocked != 0 && stroke.y * static_cast<float>(feel.blocked) > 0.0f) stroke.y = 0.0f;
    const float across = std::abs(turn) * glm::length(t->at - feel.centre);
    const float along = stroke.y == 0.0f ? 0.0f : std::abs(out);
    if (across > kOnIt || along > kOnIt) {
        onIt = 0.0f;
        stroke *= kGain;
        const float length = glm::length(stroke);
        if (length > kMaxStroke) stroke *= kMaxStroke / length;
        StartStroke(seen, stroke, true);
        return;
    }
    // On it on screen. Give it a look; then, if nothing was taken, push in or
    // pull out a little further each time, as the depth cannot be seen.
    onIt += dt;
    if (onIt < kLook) return;
    onIt = 0.0f;
    const int n = probes++ % kMaxProbes;
    const float push = kProbeStep * static_cast<float>(n / 2 + 1) * (n % 2 == 0 ? 1.0f : -1.0f);
    StartStroke(seen, {0.0f, push}, true);
}

}  // namespace ec::app::bot
