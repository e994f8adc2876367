#include "engine/core/RunState.h"

namespace ec {
namespace {
// Slots and their creation order in one static, whose end (at process exit)
// also ends whatever a late access made after the last run was thrown away.
struct Storage {
    std::vector<RunState::SlotData> slots;
    std::vector<std::size_t> order;
    ~Storage() { RunState::Reset(); }
};
Storage& TheStorage() {
    static Storage storage;
    return storage;
}
}  // namespace

std::size_t RunState::NextIndex() {
    static std::size_t next = 0;
    return next++;
}

std::vector<RunState::SlotData>& RunState::Slots() { return TheStorage().slots; }

std::vector<std::size_t>& RunState::Order() { return TheStorage().order; }

void RunState::Reset() {
    auto& order = Order();
    auto& slots = Slots();
    // A destructor may touch other slots; destroy one at a time, newest first.
    while (!order.empty()) {
        const std::size_t i = order.back();
        order.pop_back();
        SlotData s = slots[i];
        slots[i] = SlotData{};
        if (s.ptr) s.destroy(s.ptr);
    }
}

}  // namespace ec
