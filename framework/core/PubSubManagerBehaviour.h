// The bus's companion component, on the persistent "Pub Sub Manager Behaviour"
// object: lets a timed routine wait until an event type is released. For each
// type it counts the waiters registered since the last release and counts the
// releases; a waiter finishes at its first frame check after a release that
// came after it started, so a waiter registered right after a release (even
// in the same frame) does not cancel that release for the earlier ones.
// Not connected to the listener lists of PubSubManager.
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "framework/core/PubSubTypeIndex.h"
#include "framework/core/events/EventRecord.h"

namespace ec::fw {

class PubSubManagerBehaviour : public Component {
    EC_COMPONENT(PubSubManagerBehaviour)
public:
    // Counts one more waiter for T and starts its routine (checked at once,
    // then once per frame).
    template <EventRecord T> RoutineHandle RegisterListener() {
        Waiters& w = events[detail::EventTypeIndex<T>()];
        ++w.pending;
        return StartRoutine(WaitForEventRoutine<T>(w.releases));
    }

    // Releases every routine waiting for T at its next check; nothing if no
    // routine ever waited for T.
    template <EventRecord T> void PublishEvent() {
        const auto it = events.find(detail::EventTypeIndex<T>());
        if (it == events.end()) return;
        it->second.pending = 0;
        ++it->second.releases;
    }

    // Waiters registered for T since its last release (0 if none ever).
    template <EventRecord T> std::int32_t PendingCount() const {
        const auto it = events.find(detail::EventTypeIndex<T>());
        return it == events.end() ? 0 : it->second.pending;
    }

private:
    struct Waiters {
        std::int32_t pending = 0;
        std::uint32_t releases = 0;
    };

    template <EventRecord T> Routine WaitForEventRoutine(std::uint32_t releasesAtStart) {
        const std::size_t key = detail::EventTypeIndex<T>();
        while (events[key].releases == releasesAtStart) co_await NextFrame{};
    }

    std::unordered_map<std::size_t, Waiters> events;
};

}  // namespace ec::fw
