/*
 * Runs coroutines that wait for frames, physics steps, times, conditions or other routines. Start
 * runs a routine at once up to its first wait; the await_suspend methods record in its state what
 * it waits for, and ResumeFrame and ResumePhysicsStep later test that record and resume the
 * routines that are due. Stopping only marks a state done; done states leave the list at the end
 * of a pass. A coroutine frame lives as long as its state, and both take their memory from
 * per-thread free lists.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <array>
#include <exception>
#include "engine/core/Log.h"
#include "engine/core/RunState.h"

namespace ec {
namespace {
// Lets a timed wait end on the expected frame when added-up frame times fall just short of wakeAt.
constexpr double kTimeEpsilon = 1e-6;

RoutineState& StateOf(Routine::Handle h) { return *h.promise().state; }

// Routine frames and states in blocks of a few sizes, each kept on a free list
// once given back, never to the system: a run needs as many as it has
// routines at once. Under AddressSanitizer every block is the system's own,
// so that a use after the end is still caught.
class RoutineBlocks {
public:
    // Sizes are grouped in steps of 64 bytes: 1 to 64 is class 0, 65 to 128 is class 1. Give must
    // get the same size as Take, or the block would land on the wrong list.
    static void* Take(std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (!Recycled() || c >= kClasses) return ::operator new(size);
        void*& head = Free()[c];
        // Takes the full size of the class, not `size`, because the block may later serve any size
        // of that class.
        if (!head) return ::operator new((c + 1) * kStep);
        void* p = head;
        // A free block keeps the pointer to the next free one in its own first bytes.
        head = *static_cast<void**>(p);
        return p;
    }
    static void Give(void* p, std::size_t size) noexcept {
        const std::size_t c = ClassOf(size);
        if (!Recycled() || c >= kClasses) return ::operator delete(p);
        *static_cast<void**>(p) = Free()[c];
        Free()[c] = p;
    }
    // Blocks made ahead in the small sizes every routine frame and state of
    // ours fits (48 to 160 bytes): the first routines of a run take them.
    static void MakeAhead() {
        static constexpr std::size_t kSmallClasses = 4, kEach = 16;
        thread_local bool made = false;
        // Once per thread, like the lists it fills: 16 blocks each of 64, 128, 192 and 256 bytes.
        if (!Recycled() || made) return;
        made = true;
        for (std::size_t c = 0; c < kSmallClasses; ++c)
            for (std::size_t i = 0; i < kEach; ++i) Give(::operator new((c + 1) * kStep), (c + 1) * kStep);
    }

private:
    static constexpr std::size_t kStep = 64, kClasses = 32;  // up to 2 KB
    static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }
    static std::array<void*, kClasses>& Free() {
        thread_local std::array<void*, kClasses> lists{};
        return lists;
    }
    static constexpr bool Recycled() {
#if defined(__SANITIZE_ADDRESS__)
        return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        return false;
#else
        return true;
#endif
#else
        return true;
#endif
    }
};

template <class T> struct RecycledAllocator {
    using value_type = T;
    RecycledAllocator() = default;
    template <class U> RecycledAllocator(const RecycledAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(RoutineBlocks::Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { RoutineBlocks::Give(p, n * sizeof(T)); }
    // Instances hold no data of their own, so a block taken through one may be given back through
    // another.
    template <class U> bool operator==(const RecycledAllocator<U>&) const noexcept { return true; }
};
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return RoutineBlocks::Take(size); }
void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept { RoutineBlocks::Give(p, size); }

RoutineScheduler& Routines() { return RunState::Get<RoutineScheduler>(); }

RoutineScheduler::RoutineScheduler() {
    RoutineBlocks::MakeAhead();
    routines_.reserve(64);
    batch_.reserve(64);
}

bool RoutineHandle::Done() const { return !state_ || state_->done; }

// Also ends routines stopped midway: destroying a suspended frame destroys its locals.
RoutineState::~RoutineState() {
    if (coro) coro.destroy();
}

// Rethrows to learn the type. Returning normally takes the coroutine to its final suspend point,
// so a failed routine counts as done and a parent waiting for it continues.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::Error("routine failed: {}", e.what());
    } catch (...) {
        log::Error("routine failed with an unknown error");
    }
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& s = StateOf(h);
    s.kind = WaitKind::Frame;
    // Wakes only under a higher frame number: queued in frame 10, it resumes in 11 at the
    // earliest.
    s.queuedAt = Routines().frame;
}

void NextPhysicsStep::await_suspend(Routine::Handle h) const {
    auto& s = StateOf(h);
    s.kind = WaitKind::PhysicsStep;
    s.queuedAt = Routines().physicsStep;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& s = StateOf(h);
    auto& r = Routines();
    s.kind = unscaled ? WaitKind::UnscaledSeconds : WaitKind::Seconds;
    // Stored as a point in time: 0.5 seconds from game time 2.0 wakes at 2.5. The frame number
    // beside it makes even a wait of 0 last until a later frame.
    s.wakeAt = (unscaled ? r.unscaledTime : r.gameTime) + static_cast<double>(seconds);
    s.queuedAt = r.frame;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    auto& s = StateOf(h);
    s.kind = WaitKind::Until;
    s.until = condition;
    s.queuedAt = Routines().frame;
}

void WaitRoutine::await_suspend(Routine::Handle h) const {
    auto& s = StateOf(h);
    s.kind = WaitKind::Routine;
    s.waitOn = target.State();
    s.queuedAt = Routines().frame;
}

bool Routine::NestedAwaiter::await_suspend(Handle parent) {
    auto& ps = StateOf(parent);
    auto& sched = Routines();
    // Runs the child up to its first wait right here. It gets the parent's owner, so StopOwnedBy
    // ends both.
    RoutineHandle started = sched.Start(std::move(*child), ps.owner, ps.ownerAlive, ps.hasOwner);
    if (started.Done()) return false;  // finished at once: continue the parent now
    // `waitOn` lets the ending child see that this parent waits for it, and `child` lets Stop
    // reach it. The link back is weak, so the two do not keep each other alive.
    ps.kind = WaitKind::Routine;
    ps.waitOn = started.State();
    ps.child = started.State();
    // The parent's state owns the child; find the parent's shared state.
    for (auto& r : sched.routines_)
        if (r.get() == &ps) started.State()->parent = r;
    return true;
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner, std::weak_ptr<void> ownerAlive, bool hasOwner) {
    auto s = std::allocate_shared<RoutineState>(RecycledAllocator<RoutineState>{});
    s->coro = routine.Release();
    // An empty routine gives a handle that is already done and never enters the list.
    if (!s->coro) {
        s->done = true;
        return RoutineHandle(s);
    }
    // Must be set before Resume, as the first wait reads it through StateOf.
    s->coro.promise().state = s.get();
    s->owner = owner;
    s->ownerAlive = std::move(ownerAlive);
    s->hasOwner = hasOwner;
    // Listed before it runs, because a nested routine started in its first stretch looks for its
    // parent in this list.
    routines_.push_back(s);
    Resume(s);
    return RoutineHandle(s);
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
    if (s->done) return;
    // Cleared before resuming, since the coroutine writes its next wait into these same fields
    // while it runs.
    s->kind = WaitKind::None;
    s->waitOn.reset();
    s->until = nullptr;
    s->coro.resume();
    if (s->coro.done()) {
        s->done = true;
        s->child.reset();
        // A nested routine that ends lets its parent continue at once.
        if (auto p = s->parent.lock(); p && !p->done && p->waitOn == s) {
            p->child.reset();
            // Recurses, so a chain of nested routines that end together unwinds within this call.
            Resume(p);
        }
    }
}

void RoutineScheduler::Stop(const RoutineHandle& h) {
    // Follows the child links, so nested routines stop too. No frame is destroyed here, so a
    // routine may stop itself while running; it then goes on to its next wait and stays there.
    for (auto* s = h.State().get(); s; s = s->child.get()) s->done = true;
}

void RoutineScheduler::StopOwnedBy(const void* owner) {
    for (auto& s : routines_)
        if (s->owner == owner) s->done = true;
}

void RoutineScheduler::ResumeFrame(long long f, double gt, double ut) {
    frame = f;
    gameTime = gt;
    unscaledTime = ut;
    // Works on a copy, as resumed routines may start others and so grow routines_. New ones are
    // not visited in this pass.
    batch_ = routines_;
    for (auto& s : batch_) {
        if (s->done) continue;
        // An empty weak pointer also reads as expired, so hasOwner tells a routine without an
        // owner from one whose owner is gone.
        if (s->hasOwner && s->ownerAlive.expired()) {
            s->done = true;
            continue;
        }
        bool wake = false;
        switch (s->kind) {
            case WaitKind::Frame: wake = s->queuedAt < frame; break;
            case WaitKind::Seconds: wake = s->queuedAt < frame && gameTime + kTimeEpsilon >= s->wakeAt; break;
            case WaitKind::UnscaledSeconds: wake = s->queuedAt < frame && unscaledTime + kTimeEpsilon >= s->wakeAt; break;
            case WaitKind::Until: wake = s->until && s->until(); break;
            // With a child set, Resume continues the parent when the child ends; only waits on a
            // separate handle are polled here.
            case WaitKind::Routine: wake = !s->child && (!s->waitOn || s->waitOn->done); break;
            default: break;
        }
        if (wake) Resume(s);
    }
    // Drops the extra references first, so that Compact can free finished states that no handle
    // holds.
    batch_.clear();
    Compact();
}

void RoutineScheduler::ResumePhysicsStep(long long step) {
    physicsStep = step;
    batch_ = routines_;
    for (auto& s : batch_) {
        if (s->done || s->kind != WaitKind::PhysicsStep) continue;
        if (s->hasOwner && s->ownerAlive.expired()) {
            s->done = true;
            continue;
        }
        // A wait begun during step 7 ends in step 8 at the earliest.
        if (s->queuedAt < step) Resume(s);
    }
    batch_.clear();
    Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

void RoutineScheduler::Clear() {
    // Marked before the list is emptied, because handles may still hold these states and must see
    // them as done.
    for (auto& s : routines_) s->done = true;
    routines_.clear();
}

}  // namespace ec
