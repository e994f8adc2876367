#include "engine/core/RunState.h"

namespace ec {

std::size_t RunState::NextIndex() {
    static std::size_t next = 0;
    return next++;
}

std::vector<RunState::Slot>& RunState::Slots() {
    static std::vector<Slot> slots;
    return slots;
}

std::vector<std::size_t>& RunState::Order() {
    static std::vector<std::size_t> order;
    return order;
}

void RunState::Reset() {
    auto& order = Order();
    auto& slots = Slots();
    // A destructor may touch other slots; destroy one at a time, newest first.
    while (!order.empty()) {
        const std::size_t i = order.back();
        order.pop_back();
        Slot s = slots[i];
        slots[i] = Slot{};
        if (s.ptr) s.destroy(s.ptr);
    }
}

}  // namespace ec
