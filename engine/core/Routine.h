// Routines: C++20 coroutines that wait across frames.
//
//   Routine Blink(Image& img) {
//       for (;;) { img.alpha = 0; co_await WaitSeconds{0.5f}; img.alpha = 1; co_await NextFrame{}; }
//   }
//   auto h = component.StartRoutine(Blink(img));
//
// A routine runs at once up to its first wait. The engine resumes it:
//   NextFrame          in the frame phase of the next frame;
//   NextPhysicsStep    at the end of the next physics step;
//   WaitSeconds        in the first frame phase at which that much game time
//                      (or unscaled time, with unscaled = true) has passed;
//   WaitUntil          in the first frame phase at which the condition holds
//                      (checked at once when awaited);
//   a RoutineHandle    in the frame phase after that routine has finished;
//   a Routine          runs it as a nested routine and continues when it ends.
// A routine belongs to its owner (a component) and dies with it. An exception
// escaping a routine ends it and goes to the error log.
#pragma once
#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>
#include "engine/core/RoutineHandle.h"

namespace ec {

enum class WaitKind { None, Frame, PhysicsStep, Seconds, UnscaledSeconds, Until, Routine };

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;  // set when scheduled
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from blocks kept once freed (RoutineBlocks): a routine
        // started in play allocates nothing once one of its size has ended.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

    // co_await of a nested routine: started as a child of the awaiting routine.
    struct NestedAwaiter {
        Routine* child;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{this}; }

private:
    Handle handle_;
};

struct RoutineState {
    Routine::Handle coro;
    std::weak_ptr<void> ownerAlive;
    const void* owner = nullptr;
    WaitKind kind = WaitKind::None;
    double wakeAt = 0.0;
    long long queuedAt = -1;  // frame or physics step number when the wait began
    std::function<bool()> until;
    std::shared_ptr<RoutineState> waitOn;
    std::shared_ptr<RoutineState> child;  // a nested routine this one waits on
    std::weak_ptr<RoutineState> parent;   // set on a nested routine
    bool done = false;
    bool hasOwner = false;
    ~RoutineState();
};

// Awaitables.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitSeconds {
    float seconds;
    bool unscaled = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitRoutine {
    RoutineHandle target;
    bool await_ready() const noexcept { return !target || target.Done(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
inline WaitRoutine operator co_await(const RoutineHandle& h) { return WaitRoutine{h}; }

// The per-run scheduler, driven by the engine's frame.
class RoutineScheduler {
public:
    RoutineScheduler();
    // Runs the routine up to its first wait, then keeps it if it is not done.
    RoutineHandle Start(Routine routine, const void* owner, std::weak_ptr<void> ownerAlive, bool hasOwner);
    void Stop(const RoutineHandle& h);
    void StopOwnedBy(const void* owner);
    void ResumeFrame(long long frame, double gameTime, double unscaledTime);
    void ResumePhysicsStep(long long step);
    std::size_t Count() const { return routines_.size(); }
    void Clear();

    long long frame = 0;
    long long physicsStep = 0;
    double gameTime = 0.0;
    double unscaledTime = 0.0;

private:
    friend struct Routine::NestedAwaiter;
    void Resume(const std::shared_ptr<RoutineState>& s);
    void Compact();
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<std::shared_ptr<RoutineState>> batch_;
};

// The scheduler of the current run.
RoutineScheduler& Routines();

}  // namespace ec
