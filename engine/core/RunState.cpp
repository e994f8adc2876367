/*
 * Creates each slot at its first access and records it only after its constructor returns, so
 * Reset, walking the order backwards, destroys a state before those its constructor asked for.
 */
#include "engine/core/RunState.h"

#include <stdexcept>

namespace ec {

RunState::Storage::~Storage() { RunState::Reset(); }

std::size_t RunState::NextIndex() {
    static std::size_t next = 0;
    return next++;
}

void* RunState::Make(std::size_t index, void* (*make)(), void (*destroy)(void*)) {
    auto& slots = storage_.slots;
    if (index >= slots.size()) slots.resize(index + 1);
    if (!slots[index].ptr) {
        void* p = make();  // may itself make other slots
        storage_.slots[index] = SlotData{p, destroy};
        storage_.order.push_back(index);
    }
    return storage_.slots[index].ptr;
}

void RunState::Reset() {
    auto& order = storage_.order;
    auto& slots = storage_.slots;
    // A destructor may touch other slots; destroy one at a time, newest first.
    while (!order.empty()) {
        const std::size_t i = order.back();
        order.pop_back();
        SlotData s = slots[i];
        // Emptied before destroy runs: a destructor that asks for its own slot gets a new one,
        // which goes back into `order` and is destroyed by this same loop.
        slots[i] = SlotData{};
        if (s.ptr) s.destroy(s.ptr);
    }
}

void RunState::Begin() {
    if (live_) throw std::logic_error("an engine is already running: one run at a time");
    live_ = true;
    Reset();
}

void RunState::End() {
    Reset();
    live_ = false;
}

}  // namespace ec
