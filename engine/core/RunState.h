// Per-run storage for the state of static managers. A manager keeps its static
// interface but its data lives here, so a test can launch a fresh run and throw
// it away: `RunState::Reset()` (called when the engine of a run is destroyed)
// destroys every slot, newest first. Access is one vector index per call.
// A run is live from Begin to End (the engine's making and its end): code
// below the engine (the window, the renderer) asks Live() before it touches
// a run's managers.
//
//   struct PubSubState { ... };
//   PubSubState& S() { return ec::RunState::Get<PubSubState>(); }
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace ec {

class RunState {
public:
    template <class T> static T& Get() {
        static const std::size_t index = NextIndex();
        auto& slots = storage_.slots;
        if (index < slots.size())
            if (void* p = slots[index].ptr) return *static_cast<T*>(p);
        return *static_cast<T*>(Make(index, [] { return static_cast<void*>(new T()); },
                                     [](void* p) { delete static_cast<T*>(p); }));
    }

    static void Reset();

    // Starts a live run with every slot fresh; throws std::logic_error while
    // one is live (one run at a time).
    static void Begin();
    // Throws the run's state away; no run is live after it.
    static void End();
    static bool Live() { return live_; }

    struct SlotData {
        void* ptr = nullptr;
        void (*destroy)(void*) = nullptr;
    };

private:
    // Slots and their creation order; its end (at process exit) also ends
    // whatever a late access made after the last run was thrown away.
    struct Storage {
        std::vector<SlotData> slots;
        std::vector<std::size_t> order;
        ~Storage();
    };
    static std::size_t NextIndex();
    static void* Make(std::size_t index, void* (*make)(), void (*destroy)(void*));
    static inline Storage storage_;  // constant-initialized: usable from any static
    static inline bool live_ = false;
};

}  // namespace ec
