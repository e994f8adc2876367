// Per-run storage for the state of static managers. A manager keeps its static
// interface but its data lives here, so a test can launch a fresh run and throw
// it away: `RunState::Reset()` (called when the engine of a run is destroyed)
// destroys every slot, newest first. Access is one vector index per call.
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
        auto& slots = Slots();
        if (index >= slots.size()) slots.resize(index + 1);
        auto& slot = slots[index];
        if (!slot.ptr) {
            slot.ptr = new T();
            slot.destroy = [](void* p) { delete static_cast<T*>(p); };
            Order().push_back(index);
        }
        return *static_cast<T*>(slot.ptr);
    }

    static void Reset();

    struct SlotData {
        void* ptr = nullptr;
        void (*destroy)(void*) = nullptr;
    };

private:
    static std::size_t NextIndex();
    static std::vector<SlotData>& Slots();
    static std::vector<std::size_t>& Order();
};

}  // namespace ec
