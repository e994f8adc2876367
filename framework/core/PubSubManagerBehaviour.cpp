/*
 * Parks timed routines on a release counter per event type: a waiter keeps the count it saw at
 * registration and ends once the count differs.
 */
#include "framework/core/PubSubManagerBehaviour.h"

#include "engine/core/Routine.h"

namespace ec::fw {

RoutineHandle PubSubManagerBehaviour::RegisterListener(std::size_t type) {
    Waiters& w = events[type];
    ++w.pending;
    return StartRoutine(WaitForEventRoutine(type, w.releases));
}

void PubSubManagerBehaviour::PublishEvent(std::size_t type) {
    const auto it = events.find(type);
    if (it == events.end()) return;
    // Zeroed here and not by the waiters, so PendingCount reads 0 before their routines have
    // resumed.
    it->second.pending = 0;
    ++it->second.releases;
}

std::int32_t PubSubManagerBehaviour::PendingCount(std::size_t type) const {
    const auto it = events.find(type);
    return it == events.end() ? 0 : it->second.pending;
}

Routine PubSubManagerBehaviour::WaitForEventRoutine(std::size_t type, std::uint32_t releasesAtStart) {
    while (events[type].releases == releasesAtStart) co_await NextFrame{};
}

}  // namespace ec::fw
