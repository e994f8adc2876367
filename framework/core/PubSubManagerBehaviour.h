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
#include "engine/core/RoutineHandle.h"
#include "engine/scene/Component.h"
#include "framework/core/PubSubTypeIndex.h"
#include "framework/core/events/EventRecord.h"

namespace ec::fw {

class PubSubManagerBehaviour : public Component {
    EC_COMPONENT(PubSubManagerBehaviour)
public:
    // Counts one more waiter for T and starts its routine (checked at once,
    // then once per frame).
    template <EventRecord T> RoutineHandle RegisterListener() { return RegisterListener(detail::EventTypeIndex<T>()); }

    // Releases every routine waiting for T at its next check; nothing if no
    // routine ever waited for T.
    template <EventRecord T> void PublishEvent() { PublishEvent(detail::EventTypeIndex<T>()); }

    // Waiters registered for T since its last release (0 if none ever).
    template <EventRecord T> std::int32_t PendingCount() const { return PendingCount(detail::EventTypeIndex<T>()); }

    // The same by the type's index (PubSubTypeIndex.h), out of line.
    RoutineHandle RegisterListener(std::size_t type);
    void PublishEvent(std::size_t type);
    std::int32_t PendingCount(std::size_t type) const;

private:
    struct Waiters {
        std::int32_t pending = 0;
        std::uint32_t releases = 0;
    };

    Routine WaitForEventRoutine(std::size_t type, std::uint32_t releasesAtStart);

    std::unordered_map<std::size_t, Waiters> events;
};

}  // namespace ec::fw
