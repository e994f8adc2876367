// The tween records of one run and their per-frame advance. Game code uses the
// `Tweens` facade and `Tween` handles; this header is for the facade's files and
// for tests.
//
// Records live in fixed chunks (stable addresses) and are recycled through a
// free list, so once the pool is warm creating a tween allocates nothing. A
// record is split in two: what every frame's advance reads (Record, one cache
// line) and the rest (Cold: callbacks, getter and setter, links, shapes), so
// that advancing many tweens streams through memory. Links are checked again
// only once something was destroyed (GameObject::LatestEnding moved) or a
// link changed. A
// killed record is only recycled at the end of an Update, never while one of
// its callbacks may still be running: callbacks may create, kill or complete
// any tween, their own included.
//
// Not here: what a value is (the facade's getters and setters say that).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>
#include <glm/glm.hpp>
#include "engine/tween/Tween.h"

namespace ec {

class Transform;

namespace tween_detail {

// How the packed value (a vec4) is read and blended.
enum class ValueKind : std::uint8_t {
    None,   // delayed call
    Float,  // x
    Int,    // x, rounded to the nearest integer (halves away from zero)
    Vec2,
    Vec3,
    Vec4,   // colours: rgba
    Quat,   // x, y, z, w; blended by slerp; punch/shake offsets are Euler degrees
    Euler,  // Euler degrees, blended per axis
};

enum class Motion : std::uint8_t { To, Punch, Shake, Call };
enum class State : std::uint8_t { Free, Alive, Dead };

using Getter = InplaceFunction<glm::vec4()>;
using Setter = InplaceFunction<void(const glm::vec4&)>;

// Liveness of an object a tween depends on: expired token or destroyed flag = gone.
struct Link {
    std::weak_ptr<void> token;
    const void* object = nullptr;
    bool (*destroyed)(const void*) = nullptr;

    bool Set() const { return destroyed != nullptr; }
    bool Alive() const { return !destroyed || (!token.expired() && !destroyed(object)); }
};

// Where a transform shortcut writes its value: straight to the transform, with
// no setter call (None: through the setter).
enum class Direct : std::uint8_t { None, Position, LocalPosition, LocalScale };

// What a record needs only at its start, at the end of a loop, at a kill or
// for a punch or shake: kept apart, so that a frame's advance does not read it.
struct Cold {
    std::uint32_t generation = 0;
    std::uint32_t index = 0;  // the record's slot, for the free list
    int loops = 1;  // negative: endless
    float overshoot = kDefaultOvershoot;
    float period = kDefaultPeriod;
    // To: the end value. Punch: the punch. Shake: the strength.
    glm::vec4 end{0.0f};
    Link targetLink;  // the tweened object (set by the shortcuts)
    Link link;        // SetLink
    const void* target = nullptr;
    Getter getter;
    Setter setter;
    TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;
    float delay = 0.0f;
    double delayElapsed = 0.0;  // in double as loopElapsed
    RotateMode rotateMode = RotateMode::Fast;
    bool relative = false;
    bool fadeOut = true;
    int vibrato = 10;
    float elasticity = 1.0f;   // punch
    float randomness = 90.0f;  // shake, degrees
    std::uint32_t seed = 0;    // shake
};

// Everything a frame's advance of a running tween reads, in one cache line.
struct alignas(64) Record {
    // Summed in double, as the engine's clocks are: a float sum of 1/60 s
    // steps drifts a frame late.
    double loopElapsed = 0.0;
    float duration = 0.0f;
    int completedLoops = 0;
    // To: start and change of the value (Quat: change = end * inverse(start)).
    glm::vec4 start{0.0f};
    glm::vec4 change{0.0f};
    Transform* transform = nullptr;  // with direct
    State state = State::Free;
    Motion motion = Motion::To;
    ValueKind kind = ValueKind::None;
    Direct direct = Direct::None;
    Ease ease : 8 = kDefaultEase;
    LoopType loopType : 8 = LoopType::Restart;
    bool unscaled : 1 = false;
    bool paused : 1 = false;
    bool delayDone : 1 = false;
    bool started : 1 = false;
    bool finished : 1 = false;
    bool linked : 1 = false;     // targetLink or link is set
    bool hasSetter : 1 = false;  // direct or setter
    bool hasOnUpdate : 1 = false;
    // Set after a full step when the next frames take the inlined advance
    // (Eligible); any change through a handle clears it until the next step.
    bool fast : 1 = false;
    bool mirrored : 1 = false;  // with fast: a yoyo's backward loop

    // A transform tween of a value blended per component that loops without
    // increments: what the inlined advance handles.
    bool Plain() const {
        return motion == Motion::To && kind != ValueKind::Quat && kind != ValueKind::Int && kind != ValueKind::None &&
               direct != Direct::None && loopType != LoopType::Incremental;
    }
    // A started, playing Plain tween without an update callback, inside a loop
    // of some length: one that needs nothing of the full step until its loop ends.
    bool Eligible() const {
        return state == State::Alive && Plain() && !paused && delayDone && started && !finished && !hasOnUpdate &&
               duration > 0.0f;
    }
};
static_assert(sizeof(Record) == 64);

constexpr std::uint32_t kChunk = 256;

// A chunk of records and their cold parts, aligned to its own size rounded
// up, so that a record finds its cold part from its address.
struct alignas(sizeof(Record) * kChunk) Chunk {
    std::array<Record, kChunk> hot;
    std::array<Cold, kChunk> cold;
};

inline Cold& ColdOf(const Record& r) {
    const auto address = reinterpret_cast<std::uintptr_t>(&r);
    auto* chunk = reinterpret_cast<Chunk*>(address & ~(std::uintptr_t{alignof(Chunk)} - 1));
    return chunk->cold[static_cast<std::size_t>(&r - chunk->hot.data())];
}

}  // namespace tween_detail

class TweenSystem {
public:
    using Record = tween_detail::Record;

    TweenSystem();
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The system of the current run.
    static TweenSystem& Current();

    // A new alive record (defaults filled in) and its handle.
    Record& Create(Tween& handle);
    // The alive record of a handle, or null.
    Record* Resolve(const Tween& handle);
    const Record* Resolve(const Tween& handle) const;

    void Update(double gameDelta, double unscaledDelta);

    void Kill(Record& r, bool complete);
    int KillTarget(const void* target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const void* target) const;
    // Alive tweens (playing, paused or waiting).
    int ActiveCount() const;
    // Makes room for n tweens without further allocation.
    void Reserve(std::size_t n);
    std::size_t Capacity() const { return chunks_.size() * kChunk; }

    // A record gained a link or may step again after a pause: the links of
    // every record are checked at the next advance.
    void LinksChanged() { ++linkEdits_; }

    // Uniform [0, 1) numbers for shakes; null restores the built-in generator.
    void SetRandomSource(std::function<float()> source);
    float NextRandom();

    // Applies the value of the record at its current time (for tests and Kill(true)).
    static void Apply(Record& r);

private:
    static constexpr std::uint32_t kChunk = tween_detail::kChunk;
    using Chunk = tween_detail::Chunk;

    Record& At(std::uint32_t i) { return chunks_[i / kChunk]->hot[i % kChunk]; }
    const Record& At(std::uint32_t i) const { return chunks_[i / kChunk]->hot[i % kChunk]; }
    void Grow();
    // linksKnown: r's links need no check this step.
    void Step(Record& r, double dt, bool linksKnown);
    void Startup(Record& r);
    void Finish(Record& r);
    void KillSilently(Record& r);
    // Runs a step of r's value; a failure goes to the log and ends r silently.
    template <class F> void Guarded(Record& r, F&& step);
    bool Fire(Record& r, TweenCallback& cb);
    bool FireUpdate(Record& r);
    void Compact();
    void MarkDead(Record& r);

    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::vector<std::uint32_t> free_;    // LIFO
    std::vector<Record*> active_;  // creation order
    std::vector<std::uint32_t> released_;  // scratch of Compact
    int busy_ = 0;  // > 0 while iterating records or running callbacks: no recycling
    bool anyDead_ = false;  // a record died since the last Compact
    // Every linked record was found alive at this GameObject::LatestEnding()
    // with this count of link changes; while both hold, no link needs a check.
    std::uint64_t verifiedEnding_ = kNever;
    std::uint64_t verifiedEdits_ = 0;
    std::uint64_t linkEdits_ = 0;
    static constexpr std::uint64_t kNever = ~std::uint64_t{0};
    std::function<float()> randomSource_;
    std::mt19937 random_;
};

}  // namespace ec
