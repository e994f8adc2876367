// What a started routine gives back (engine/core/Routine.h): code that only
// keeps or checks a handle, or passes one on, needs no coroutine machinery.
#pragma once
#include <memory>
#include <utility>

namespace ec {

struct RoutineState;

// Shared view of a running routine; inert once it has finished or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool Done() const;
    explicit operator bool() const { return state_ != nullptr; }
    const std::shared_ptr<RoutineState>& State() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

}  // namespace ec
