/*
 * Advances a pool of tween records each frame, writing eased values to transforms or setters and
 * firing the tweens' callbacks. Create hands out a slot with a fresh generation, which Resolve
 * compares to tell a live handle from a stale one. Update sends running transform tweens through
 * the short AdvanceWithin and the others through Step, which handles links, delay, start, loop
 * ends and completion. Dying only marks a record. Compact returns its slot to the free list later,
 * and must not run while busy_ is above zero, because loops and callbacks may still hold
 * references to the record.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <exception>
#include <glm/gtc/quaternion.hpp>
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/PunchShake.h"

namespace ec {

using namespace tween_detail;

namespace {

// Shared by every run, so that a handle kept from an earlier run never matches.
std::uint32_t NextGeneration() {
    // Generation 0 means "never a tween" in a handle, so the counter steps over it when it wraps
    // around.
    static std::uint32_t next = 0;
    if (++next == 0) ++next;
    return next;
}

// The glm constructor takes w first, while the packed vec4 keeps it last.
glm::quat ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
glm::vec4 FromQuat(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

// Result lies in (-180, 180]. fmod keeps the sign and leaves less than a full turn, so one
// correction is enough: 270 becomes -90, and -180 becomes 180.
float Wrap180(float a) {
    a = std::fmod(a, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

// delta^k for a unit quaternion.
glm::quat QuatPower(const glm::quat& delta, float k) {
    // Rounding can push w slightly outside [-1, 1], where acos would return NaN.
    const float w = std::clamp(delta.w, -1.0f, 1.0f);
    const float half = std::acos(w);
    const float s = std::sin(half);
    // With almost no rotation the axis is undefined and the division below would blow up, so the
    // identity stands in.
    if (std::abs(s) < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 axis = glm::vec3(delta.x, delta.y, delta.z) / s;
    return glm::angleAxis(2.0f * half * k, axis);
}

void LogFailure(const char* what) { log::Error("Tween {} failed", what); }
void LogFailure(const char* what, const std::exception& e) { log::Error("Tween {} failed: {}", what, e.what()); }

}  // namespace

// The fixed seed makes the built-in generator give the same sequence in each new system.
TweenSystem::TweenSystem() : random_(std::mt19937::default_seed) {}
TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Current() { return RunState::Get<TweenSystem>(); }

void TweenSystem::Grow() {
    const auto base = static_cast<std::uint32_t>(chunks_.size() * kChunk);
    chunks_.push_back(std::make_unique<Chunk>());
    // Sizing all three lists to the full capacity here means that later pushes of slots and
    // records do not allocate. Slots are pushed in descending order, so the lowest one of the new
    // chunk is popped first.
    free_.reserve(Capacity());
    active_.reserve(Capacity());
    released_.reserve(Capacity());
    for (std::uint32_t i = kChunk; i-- > 0;) free_.push_back(base + i);
}

void TweenSystem::Reserve(std::size_t n) {
    while (Capacity() < n) Grow();
}

TweenSystem::Record& TweenSystem::Create(Tween& handle) {
    // Dead slots are reclaimed before the pool grows, but only when nothing is iterating or
    // calling back. Otherwise a chunk is added, which leaves existing Record references valid
    // since chunks never move.
    if (free_.empty() && busy_ == 0) Compact();
    if (free_.empty()) Grow();
    const std::uint32_t index = free_.back();
    free_.pop_back();
    Record& r = At(index);
    ColdOf(r).generation = NextGeneration();
    ColdOf(r).index = index;
    r.state = State::Alive;
    active_.push_back(&r);
    handle = Tween(index, ColdOf(r).generation);
    return r;
}

TweenSystem::Record* TweenSystem::Resolve(const Tween& h) {
    // The range check covers handles kept from an earlier run whose pool was larger. A dead record
    // that still waits for Compact also resolves to null, so its handle is inert at once.
    if (h.generation_ == 0 || h.index_ >= Capacity()) return nullptr;
    Record& r = At(h.index_);
    return (ColdOf(r).generation == h.generation_ && r.state == State::Alive) ? &r : nullptr;
}

const TweenSystem::Record* TweenSystem::Resolve(const Tween& h) const {
    return const_cast<TweenSystem*>(this)->Resolve(h);
}

void TweenSystem::SetRandomSource(std::function<float()> source) { randomSource_ = std::move(source); }

float TweenSystem::NextRandom() {
    if (randomSource_) {
        // Forces a custom source into [0, 1): the upper bound is the largest float below 1, and
        // NaN or infinity becomes 0.
        const float v = randomSource_();
        return std::isfinite(v) ? std::clamp(v, 0.0f, 0.99999994f) : 0.0f;
    }
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is
    // 16777215/16777216 and rounding never yields 1.
    return static_cast<float>(random_() >> 8) * (1.0f / 16777216.0f);
}

bool TweenSystem::Fire(Record& r, TweenCallback& cb) {
    if (cb) {
        // Called from a local, so that the callback may replace itself.
        TweenCallback local = std::move(cb);
        // While this is raised no Compact can recycle r, even if the callback kills its own tween
        // and creates new ones.
        ++busy_;
        try {
            local();
        } catch (const std::exception& e) {
            LogFailure("callback", e);
        } catch (...) {
            LogFailure("callback");
        }
        --busy_;
        // The callback goes back for its next use unless it installed a replacement while running.
        // An exception is only logged, so the tween carries on.
        if (!cb) cb = std::move(local);
    }
    // False tells the caller that the callback ended this tween and that it must not touch the
    // record's progress any further.
    return r.state == State::Alive;
}

bool TweenSystem::FireUpdate(Record& r) {
    if (!r.hasOnUpdate) return r.state == State::Alive;
    const bool alive = Fire(r, ColdOf(r).onUpdate);
    // The callback may have been replaced during the call. The flag in the hot record mirrors it,
    // so frames without an update callback need not read the cold part.
    r.hasOnUpdate = static_cast<bool>(ColdOf(r).onUpdate);
    return alive;
}

void TweenSystem::MarkDead(Record& r) {
    // The state changes before onKill runs, so inside that callback the handle is already inert
    // and a second kill does nothing. Clearing fast matters as much, since Update tests fast
    // before it looks at the state.
    r.state = State::Dead;
    r.fast = false;
    anyDead_ = true;
    Fire(r, ColdOf(r).onKill);
}

void TweenSystem::KillSilently(Record& r) {
    r.state = State::Dead;
    r.fast = false;
    anyDead_ = true;
}

// Fire already catches what callbacks throw, so what arrives here comes from reading or writing
// the value. The tween then ends without onKill rather than failing again each frame.
template <class F> void TweenSystem::Guarded(Record& r, F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        LogFailure("value", e);
        KillSilently(r);
    } catch (...) {
        LogFailure("value");
        KillSilently(r);
    }
}

void TweenSystem::Startup(Record& r) {
    r.started = true;
    Cold& c = ColdOf(r);
    if (r.motion == Motion::Call || !c.getter) return;
    r.start = c.getter();
    // Punch and Shake need only the start value, as their offsets are computed afresh from it. The
    // rest prepares end and change for To.
    if (r.motion != Motion::To) return;
    switch (r.kind) {
        case ValueKind::Quat: {
            const glm::quat s = ToQuat(r.start);
            glm::quat e = ToQuat(ColdOf(r).end);
            // Multiplying on the right applies the offset in the start rotation's own frame. The
            // stored end becomes absolute, which is what slerp needs.
            if (c.relative) e = glm::normalize(s * e);
            ColdOf(r).end = FromQuat(e);
            // Chosen so that change * start = end. ApplyValue raises it to the number of finished
            // loops for Incremental.
            r.change = FromQuat(glm::normalize(e * glm::inverse(s)));
            break;
        }
        case ValueKind::Euler:
            if (c.relative) {
                r.change = ColdOf(r).end;
            } else {
                // From 350 to 10 degrees the plain difference is -340. Fast wraps it to 20, so the
                // axis takes the short way, while FastBeyond360 keeps -340.
                r.change = ColdOf(r).end - r.start;
                if (c.rotateMode == RotateMode::Fast)
                    for (int i = 0; i < 3; ++i) r.change[i] = Wrap180(r.change[i]);
            }
            r.change.w = 0.0f;
            break;
        default:
            r.change = c.relative ? ColdOf(r).end : ColdOf(r).end - r.start;
            break;
    }
}

namespace {

[[gnu::noinline]] void CallSetter(Record& r, const glm::vec4& v) { ColdOf(r).setter(v); }

// Inlined into the advance: most tweens move a transform.
[[gnu::always_inline]] inline void Write(Record& r, const glm::vec4& v) {
    switch (r.direct) {
        case Direct::Position: r.transform->SetPosition(glm::vec3(v)); return;
        case Direct::LocalPosition: r.transform->SetLocalPosition(glm::vec3(v)); return;
        case Direct::LocalScale: r.transform->SetLocalScale(glm::vec3(v)); return;
        case Direct::None: CallSetter(r, v); return;
    }
}

// Only the Back and Flash curves read overshoot and period: the others leave
// the cold part unread.
constexpr float kPi = std::numbers::pi_v<float>;

inline float EaseOf(const Record& r, float t) {
    // The commonest curves inline, as EaseValue computes them (clamp included).
    const float u = t > 1.0f ? 1.0f : t > 0.0f ? t : 0.0f;
    switch (r.ease) {
        case Ease::Linear: return u;
        case Ease::OutSine: return std::sin(u * kPi * 0.5f);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * u) - 1.0f);
        case Ease::InBack: case Ease::OutBack: case Ease::InOutBack:
        case Ease::Flash: case Ease::InFlash: case Ease::OutFlash: case Ease::InOutFlash:
            return EaseValue(r.ease, t, ColdOf(r).overshoot, ColdOf(r).period);
        default:
            return EaseValue(r.ease, t);
    }
}

// The value of r at its current time, written to its target.
[[gnu::always_inline]] inline void ApplyValue(Record& r) {
    if (r.motion == Motion::Call || !r.hasSetter) return;
    int loopIndex = r.completedLoops;
    // A tween without length is at its end at once, which also avoids dividing by zero.
    float t = r.duration > 0.0f ? static_cast<float>(r.loopElapsed / static_cast<double>(r.duration)) : 1.0f;
    if (r.finished) {
        // On finishing, completedLoops equals loops, one past the index of the last loop. A yoyo
        // of 2 loops therefore uses index 1, and the flip below turns t = 1 into 0: it ends at its
        // start value.
        loopIndex = std::max(0, ColdOf(r).loops - 1);
        t = 1.0f;
    }
    if (r.loopType == LoopType::Yoyo && loopIndex % 2 == 1) t = 1.0f - t;
    const float e = EaseOf(r, t);
    // Whole changes already added by earlier loops. With start 0, change 10 and loop index 2, an
    // eased 0.5 gives 10 * (2 + 0.5) = 25.
    const float increments = r.loopType == LoopType::Incremental ? static_cast<float>(loopIndex) : 0.0f;

    if (r.motion == Motion::Punch || r.motion == Motion::Shake) {
        const Cold& c = ColdOf(r);
        const int n = tween_shapes::SwingCount(c.vibrato, r.duration);
        const glm::vec3 dir(ColdOf(r).end);
        const glm::vec3 offset = r.motion == Motion::Punch
                                     ? tween_shapes::PunchOffset(dir, e, n, c.elasticity)
                                     : tween_shapes::ShakeOffset(dir, e, n, c.randomness, c.fadeOut, c.seed);
        // A rotation offset is multiplied on the right, so it acts in the start rotation's frame;
        // other kinds add it to the first three components.
        Write(r, r.kind == ValueKind::Quat ? FromQuat(ToQuat(r.start) * Transform::EulerToQuat(offset))
                                           : r.start + glm::vec4(offset, 0.0f));
        return;
    }

    glm::vec4 v;
    switch (r.kind) {
        case ValueKind::Quat: {
            glm::quat q = glm::slerp(ToQuat(r.start), ToQuat(ColdOf(r).end), e);
            // Turns the blended rotation on by the change of each finished loop, so the next loop
            // begins where the last one ended.
            if (increments > 0.0f) q = QuatPower(ToQuat(r.change), increments) * q;
            v = FromQuat(glm::normalize(q));
            break;
        }
        case ValueKind::Int: {
            const float x = r.start.x + r.change.x * (increments + e);
            v = glm::vec4(static_cast<float>(std::lround(x)), 0.0f, 0.0f, 0.0f);
            break;
        }
        default:
            v = r.start + r.change * (increments + e);
            break;
    }
    Write(r, v);
}

// Step's path for the common frame, inlined into the loop: an Eligible record
// (r.fast) that stays inside its loop, `dt` not negative. Says false, having
// changed nothing, when its loop ends.
[[gnu::always_inline]] inline bool AdvanceWithin(Record& r, double dt) {
    const double elapsed = r.loopElapsed + dt;
    // Leaves before storing the time, because Step then adds the same dt itself; storing first
    // would count the frame twice.
    if (Time::Reached(elapsed, r.duration)) [[unlikely]] return false;
    r.loopElapsed = elapsed;
    float t = static_cast<float>(elapsed / static_cast<double>(r.duration));
    if (r.mirrored) t = 1.0f - t;
    const float e = EaseOf(r, t);
    const float increments = 0.0f;  // as ApplyValue's sum, to the last bit
    // The three components a transform takes, each as ApplyValue's.
    const glm::vec3 v = glm::vec3(r.start) + glm::vec3(r.change) * (increments + e);
    // Eligible requires a direct target, so the default can only be LocalScale.
    switch (r.direct) {
        case Direct::Position: r.transform->SetPosition(v); break;
        case Direct::LocalPosition: r.transform->SetLocalPosition(v); break;
        default: r.transform->SetLocalScale(v); break;
    }
    return true;
}

// What the inlined advance needs known of r, after a full step.
void Settle(Record& r) {
    r.fast = r.Eligible();
    r.mirrored = r.loopType == LoopType::Yoyo && r.completedLoops % 2 == 1;
}

}  // namespace

void TweenSystem::Apply(Record& r) { ApplyValue(r); }

void TweenSystem::Finish(Record& r) {
    // Each callback may kill the tween. Its end has then been dealt with, and going on would run
    // onKill a second time.
    if (!Fire(r, ColdOf(r).onStepComplete)) return;
    if (!Fire(r, ColdOf(r).onComplete)) return;
    MarkDead(r);
}

void TweenSystem::Step(Record& r, double dt, bool linksKnown) {
    if (r.paused) return;
    // Checked before any getter, setter or callback runs, since these may touch the object that is
    // gone.
    if (r.linked && !linksKnown && (!ColdOf(r).targetLink.Alive() || !ColdOf(r).link.Alive())) {
        KillSilently(r);
        return;
    }
    // Written as a negation so that NaN becomes 0 along with negative values.
    if (!(dt > 0.0)) dt = 0.0;
    if (!r.delayDone) {
        Cold& c = ColdOf(r);
        const double delay = c.delay;
        c.delayElapsed += dt;
        if (!Time::Reached(c.delayElapsed, delay)) return;
        // Time beyond the delay goes into the first loop: with a delay of 0.2 and 0.21 elapsed,
        // 0.01 is played in this same step.
        dt = std::max(0.0, c.delayElapsed - delay);
        c.delayElapsed = delay;
        r.delayDone = true;
    }
    if (!r.started) {
        Startup(r);
        if (!Fire(r, ColdOf(r).onStart)) return;
    }

    int steps = 0;
    if (r.duration <= 0.0f) {
        // With no length an endless tween counts one loop per step, while a finite one finishes
        // immediately.
        if (ColdOf(r).loops < 0) {
            ++r.completedLoops;
            steps = 1;
        } else {
            r.completedLoops = ColdOf(r).loops;
            r.finished = true;
        }
    } else {
        const double duration = r.duration;
        r.loopElapsed += dt;
        if (Time::Reached(r.loopElapsed, duration)) {
            // A long frame can pass several loops: 1.7 s at 0.5 s each gives 3 whole loops and 0.2
            // s left over. The lower bound of 1 covers a time accepted as reached although the
            // division falls just short, and the next line does the same for the following
            // boundary.
            double passed = std::max(1.0, std::floor(r.loopElapsed / duration));
            if (Time::Reached(r.loopElapsed, (passed + 1.0) * duration)) passed += 1.0;
            // The cap keeps the conversion to int within range.
            const int whole = static_cast<int>(std::min(passed, 1.0e6));
            if (ColdOf(r).loops >= 0 && r.completedLoops + whole >= ColdOf(r).loops) {
                // The last loop is left out because Finish reports it. With 3 loops, none
                // completed and 4 passed, two calls are made here and one there.
                steps = ColdOf(r).loops - r.completedLoops - 1;
                r.completedLoops = ColdOf(r).loops;
                r.loopElapsed = duration;
                r.finished = true;
            } else {
                steps = whole;
                r.completedLoops += whole;
                // Keeps the remainder inside the new loop: not negative after rounding up to a
                // boundary, and strictly below the duration.
                r.loopElapsed = std::clamp(r.loopElapsed - static_cast<double>(whole) * duration, 0.0,
                                           std::nextafter(duration, 0.0));
            }
        }
    }

    ApplyValue(r);
    if (!FireUpdate(r)) return;
    // The value is written once, for the final time, so these calls all see it there. At most 1000
    // are made per step, though completedLoops counts all the loops added.
    for (int i = 0; i < std::min(steps, 1000); ++i)
        if (!Fire(r, ColdOf(r).onStepComplete)) return;
    if (r.finished) Finish(r);
}

namespace {
// Records are fetched further ahead than targets because the target's address is read from the
// record, which should be in cache by then.
constexpr std::size_t kRecordsAhead = 32;
constexpr std::size_t kTargetsAhead = 16;
}  // namespace

void TweenSystem::Update(double gameDelta, double unscaledDelta) {
    if (busy_ != 0) {
        log::Error("Tweens::Update called from inside a tween callback; ignored");
        return;
    }
    // Held for the whole loop so that a callback creating tweens cannot trigger Compact and shift
    // the records being walked.
    ++busy_;
    // Links need a check unless nothing ended and no link changed since they were
    // last all found alive, nor during this loop.
    const std::uint64_t ending = GameObject::LatestEnding();
    const std::uint64_t edits = linkEdits_;
    const bool trusted = ending == verifiedEnding_ && edits == verifiedEdits_;
    // Only a full step runs code of the game (callbacks, setters, getters), so
    // only after one can an object have ended or a link changed.
    bool linksKnown = trusted;
    const double game = gameDelta > 0.0 ? gameDelta : 0.0;
    const double unscaled = unscaledDelta > 0.0 ? unscaledDelta : 0.0;
    const std::size_t n = active_.size();  // tweens made during this update start next frame
    Record* const* order = active_.data();
    for (std::size_t i = 0; i < n; ++i) {
        // Many tweens outgrow the caches: ask for records and targets ahead.
        if (i + kRecordsAhead < n) __builtin_prefetch(order[i + kRecordsAhead], 1);
        if (i + kTargetsAhead < n)
            if (const Transform* ahead = order[i + kTargetsAhead]->transform) __builtin_prefetch(ahead, 1);
        Record& r = *order[i];
        const double dt = r.unscaled ? unscaled : game;
        // fast implies an alive, started, unpaused tween, so no other state is tested. A linked
        // one also needs its links known good; otherwise, or when its loop ends, it falls through
        // to Step.
        if (r.fast && (!r.linked || linksKnown) && AdvanceWithin(r, dt)) [[likely]]
            continue;
        if (r.state != State::Alive) continue;
        Guarded(r, [&] { Step(r, dt, linksKnown); });
        if (r.state == State::Alive) Settle(r);
        // Once a step has ended an object or changed a link, the linked records after it go
        // through Step and its check.
        linksKnown = trusted && GameObject::LatestEnding() == ending && linkEdits_ == edits;
        order = active_.data();  // a callback may have made tweens
    }
    // Every record stepped was checked or trusted at `ending`; a paused one
    // gets checked again through LinksChanged when it plays.
    const bool stable = GameObject::LatestEnding() == ending && linkEdits_ == edits;
    // If something ended during the loop, records stepped earlier were checked too soon, so kNever
    // forces a new check in the next Update.
    verifiedEnding_ = stable ? ending : kNever;
    verifiedEdits_ = edits;
    --busy_;
    Compact();
}

// Callers must have busy_ at zero, as this moves entries of active_ and resets records.
void TweenSystem::Compact() {
    if (!anyDead_) return;
    // Cleared first, so that a tween killed by a closure's destructor below raises it again and is
    // collected next time.
    anyDead_ = false;
    std::size_t w = 0;
    for (std::size_t i = 0; i < active_.size(); ++i) {
        // Survivors slide down in place, which preserves creation order.
        Record* r = active_[i];
        if (r->state == State::Alive) active_[w++] = r;
        else released_.push_back(ColdOf(*r).index);
    }
    active_.resize(w);
    // Closures are destroyed before their slot is offered again: a destructor may
    // create tweens, which then get other slots.
    ++busy_;
    // Walks by index because a destructor that creates tweens may call Grow, whose reserve can
    // move the storage of released_.
    for (std::size_t i = 0; i < released_.size(); ++i) {
        Record& r = At(released_[i]);
        // Resetting the generation to 0 makes old handles fail in Resolve even before the slot is
        // reused.
        ColdOf(r) = tween_detail::Cold{};
        r = Record{};
    }
    --busy_;
    for (std::uint32_t index : released_) free_.push_back(index);
    released_.clear();
}

void TweenSystem::Kill(Record& r, bool complete) {
    if (r.state != State::Alive) return;
    // A tween whose object is gone ends silently even when completion was asked for, as its setter
    // and callbacks may refer to that object.
    if (!ColdOf(r).targetLink.Alive() || !ColdOf(r).link.Alive()) {
        KillSilently(r);
        return;
    }
    if (!complete || ColdOf(r).loops < 0) {
        MarkDead(r);
        return;
    }
    ++busy_;
    Guarded(r, [&] {
        r.delayDone = true;
        r.paused = false;
        bool alive = true;
        // A tween still in its delay has no start values yet, so it is started first, onStart
        // included, before jumping to the end.
        if (!r.started) {
            Startup(r);
            alive = Fire(r, ColdOf(r).onStart);
        }
        if (alive) {
            // Same end state as Step sets, but loops skipped by the jump are not reported one by
            // one: onStepComplete runs once, from Finish.
            r.completedLoops = ColdOf(r).loops;
            r.loopElapsed = r.duration;
            r.finished = true;
            Apply(r);
            if (FireUpdate(r)) Finish(r);
        }
    });
    --busy_;
}

int TweenSystem::KillTarget(const void* target, bool complete) {
    int count = 0;
    ++busy_;
    // The count is taken up front, so tweens made by callbacks during the kill are spared.
    // Indexing stays valid if active_ reallocates, and the raised busy_ keeps entries in place.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Record& r = *active_[i];
        // Tweens killed by an earlier callback are skipped and not counted. A null target matches
        // tweens that have no target.
        if (r.state == State::Alive && ColdOf(r).target == target) {
            Kill(r, complete);
            ++count;
        }
    }
    --busy_;
    return count;
}

int TweenSystem::KillAll(bool complete) {
    int count = 0;
    ++busy_;
    // As in KillTarget, tweens that callbacks create meanwhile survive.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Record& r = *active_[i];
        if (r.state == State::Alive) {
            Kill(r, complete);
            ++count;
        }
    }
    --busy_;
    return count;
}

bool TweenSystem::IsTweening(const void* target) const {
    for (const Record* p : active_) {
        const Record& r = *p;
        // Dead records stay listed until Compact, hence the state test.
        if (r.state == State::Alive && ColdOf(r).target == target) return true;
    }
    return false;
}

// Counted on demand, because the size of active_ includes records that died since the last
// Compact.
int TweenSystem::ActiveCount() const {
    int count = 0;
    for (const Record* r : active_)
        if (r->state == State::Alive) ++count;
    return count;
}

}  // namespace ec
