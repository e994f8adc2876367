// The typed event bus. A record type is the topic; Publish<T>(e) calls, before
// it returns, every listener registered for T: first those that take the
// record (each gets its own copy), then those without parameter, each in
// registration order and once per registration.
//
// Each step walks the list as it was when the step began: registering or
// unregistering during a delivery changes the next walk, not this one (a
// parameterless listener added while the parameterized ones run is called in
// the same publish). Lists are copy-on-write, so a publish allocates nothing;
// only a registration that lands while its list is being walked copies it.
// Exceptions from a listener are not caught: the rest of that publish is
// skipped and the exception reaches the publisher.
//
// State lives in the run (RunState), so a test can throw a run away. Main
// thread only.
//
// Apart from the bus, a timed routine can wait for a release of a type
// (RegisterRoutineListener / PublishRoutineEvent). The two never meet:
// publishing a record releases no routine, releasing calls no listener.
#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>
#include "engine/core/Callable.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/RunState.h"
#include "engine/core/Trace.h"
#include "engine/scene/Ref.h"
#include "framework/core/PubSubTrace.h"
#include "framework/core/PubSubTypeIndex.h"
#include "framework/core/events/EventRecord.h"

namespace ec::fw {

class PubSubManagerBehaviour;

// A listener that receives the record by value.
template <class T> using ParameterizedAction = Callable<void(T)>;
// A listener that is only told that the event happened.
using NonParameterizedAction = Callable<void()>;

class PubSubManager {
public:
    // Launch initializer: creates the persistent companion that runs the
    // routine waiters.
    static void Initialize();

    // A routine that finishes at the first frame check after the next
    // PublishRoutineEvent<T>; a caller inside a routine co_awaits the handle.
    // Before launch there is no companion: logs an error and returns an empty
    // handle (which does not wait).
    template <EventRecord T> static RoutineHandle RegisterRoutineListener() {
        return RegisterRoutineListener(detail::EventTypeIndex<T>(), T::Name);
    }
    // Releases every routine waiting for T; calls no listener.
    template <EventRecord T> static void PublishRoutineEvent() { PublishRoutineEvent(detail::EventTypeIndex<T>()); }
    // The companion component made at launch (null before it, or once destroyed).
    static PubSubManagerBehaviour* RoutinesManager() { return State().routinesManager.Get(); }

    template <EventRecord T> static void RegisterListener(ParameterizedAction<T> action) {
        Add(State().parameterized, detail::EventTypeIndex<T>(), action);
    }
    template <EventRecord T> static void RegisterListener(NonParameterizedAction action) {
        Add(State().nonParameterized, detail::EventTypeIndex<T>(), action);
    }
    // Removes the last registration of `action`; nothing if it is not registered.
    template <EventRecord T> static void UnregisterListener(ParameterizedAction<T> action) {
        Remove(State().parameterized, detail::EventTypeIndex<T>(), action);
    }
    template <EventRecord T> static void UnregisterListener(NonParameterizedAction action) {
        Remove(State().nonParameterized, detail::EventTypeIndex<T>(), action);
    }

    template <EventRecord T> static void Publish(const T& e) {
        if (trace::Enabled()) detail::WriteEventTrace(T::Name, &detail::VisitRecord<T>, &e);
        const std::size_t key = detail::EventTypeIndex<T>();
        BusState& bus = State();
        Deliver<ParameterizedAction<T>>(bus, bus.parameterized, key, e);
        Deliver<NonParameterizedAction>(bus, bus.nonParameterized, key);
    }

    // Registrations currently held for T (0 when T has no entry).
    template <EventRecord T> static std::size_t NonParameterizedCount() {
        return Count<NonParameterizedAction>(State().nonParameterized, detail::EventTypeIndex<T>());
    }
    // Whether the map holds an entry for T (only while it has a listener).
    template <EventRecord T> static bool HasParameterizedEntry() {
        return Find(State().parameterized, detail::EventTypeIndex<T>()) != nullptr;
    }
    template <EventRecord T> static bool HasNonParameterizedEntry() {
        return Find(State().nonParameterized, detail::EventTypeIndex<T>()) != nullptr;
    }

private:
    // The routine calls by the type's index, out of line, so that the bus
    // header needs neither the companion component nor the log.
    static RoutineHandle RegisterRoutineListener(std::size_t type, std::string_view name);
    static void PublishRoutineEvent(std::size_t type);
    // A type's listeners, and how many publishes are walking them right now.
    struct ListBase {
        int walkers = 0;
        virtual ~ListBase() = default;
    };
    template <class H> struct List : ListBase {
        std::vector<H> handlers;
    };
    // Map from type index to that type's list; null where the type has none.
    using Map = std::vector<std::shared_ptr<ListBase>>;
    struct BusState {
        Map parameterized;
        Map nonParameterized;
        // Lists replaced while being walked: kept until the outermost publish ends.
        std::vector<std::shared_ptr<ListBase>> retired;
        int publishing = 0;
        Ref<PubSubManagerBehaviour> routinesManager;
    };
    static BusState& State() { return RunState::Get<BusState>(); }

    static const std::shared_ptr<ListBase>* Find(const Map& map, std::size_t key) {
        return key < map.size() && map[key] ? &map[key] : nullptr;
    }

    template <class H> static std::size_t Count(const Map& map, std::size_t key) {
        const auto* slot = Find(map, key);
        return slot ? static_cast<const List<H>*>(slot->get())->handlers.size() : 0;
    }

    // A list being walked by a publish is copied before it changes, so the
    // walk goes on over the list as it was when it started.
    template <class H> static std::vector<H>& Writable(std::shared_ptr<ListBase>& slot) {
        if (slot->walkers > 0) {
            auto copy = std::make_shared<List<H>>();
            copy->handlers = static_cast<List<H>*>(slot.get())->handlers;
            State().retired.push_back(std::move(slot));
            slot = std::move(copy);
        }
        return static_cast<List<H>*>(slot.get())->handlers;
    }

    template <class H> static void Add(Map& map, std::size_t key, const H& h) {
        if (key >= map.size()) map.resize(key + 1);
        auto& slot = map[key];
        if (!slot) {
            auto list = std::make_shared<List<H>>();
            list->handlers.push_back(h);
            slot = std::move(list);
            return;
        }
        Writable<H>(slot).push_back(h);
    }

    template <class H> static void Remove(Map& map, std::size_t key, const H& h) {
        if (!Find(map, key)) return;
        auto& slot = map[key];
        const auto& list = static_cast<const List<H>*>(slot.get())->handlers;
        const auto last = std::find(list.rbegin(), list.rend(), h);
        if (last == list.rend()) return;
        if (list.size() == 1) {
            // No entry without a listener; a walked list lives on until the walk ends.
            if (slot->walkers > 0) State().retired.push_back(std::move(slot));
            slot.reset();
            return;
        }
        const auto at = static_cast<std::ptrdiff_t>(list.rend() - last) - 1;
        auto& writable = Writable<H>(slot);
        writable.erase(writable.begin() + at);
    }

    template <class H, class... A> static void Deliver(BusState& bus, const Map& map, std::size_t key, const A&... args) {
        const auto* slot = Find(map, key);
        if (!slot) return;
        List<H>* list = static_cast<List<H>*>(slot->get());
        // Counted, not shared: a change during the walk retires this list
        // instead of freeing it.
        ++list->walkers;
        ++bus.publishing;
        struct Done {
            BusState& bus;
            ListBase* list;
            ~Done() {
                --list->walkers;
                if (--bus.publishing == 0 && !bus.retired.empty()) bus.retired.clear();
            }
        } done{bus, list};
        for (const H& h : list->handlers) h(args...);
    }
};

}  // namespace ec::fw
