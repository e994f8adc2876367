// The bus's delivery rules: order, duplicates, removal of the last
// registration, changes made during a publish, nesting and exceptions.
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/RunState.h"
#include "framework/core/PubSubManager.h"

namespace ec::fw {
namespace {

// An event with a payload. Value shows in the log which publish a call belongs to, and whether a
// listener was given its own copy.
struct PingEvent {
    static constexpr std::string_view Name = "PingEvent";
    int Value = 0;
    template <class V> void VisitFields(V&& v) const { v("Value", Value); }
};
// An event without fields, used as a second topic and for listeners that take no argument.
struct SignalEvent {
    static constexpr std::string_view Name = "SignalEvent";
    template <class V> void VisitFields(V&&) const {}
};

using Log = std::vector<std::string>;

// A listener object: its identity is (object, method), as with components.
struct Listener {
    // Not owned; it points to the fixture's log, which the listeners share so that the order of
    // calls across them can be compared.
    Log* log;
    std::string tag;
    std::function<void()> onCall;  // side effect run inside the call
    // Takes the event by value and logs Value before overwriting it, so a:4 is recorded even
    // though the copy ends as -1.
    void OnPing(PingEvent e) {
        log->push_back(tag + ":" + std::to_string(e.Value));
        e.Value = -1;  // changes this listener's copy only
        if (onCall) onCall();
    }
    void OnSignal() {
        log->push_back(tag);
        if (onCall) onCall();
    }
    // Builds a new action on each call. Because actions compare by object and method, a second
    // a.Ping() can unregister what the first one registered.
    ParameterizedAction<PingEvent> Ping() { return ParameterizedAction<PingEvent>::Bind<&Listener::OnPing>(this); }
    NonParameterizedAction Signal() { return NonParameterizedAction::Bind<&Listener::OnSignal>(this); }
};

class PubSubManagerTest : public ::testing::Test {
protected:
    void SetUp() override { RunState::Reset(); }
    // Registered actions point at a, b and c. Resetting here drops the registrations while those
    // members still exist, and leaves no listeners for the next test.
    void TearDown() override { RunState::Reset(); }
    Log log;
    Listener a{&log, "a"}, b{&log, "b"}, c{&log, "c"};
};

TEST_F(PubSubManagerTest, PublishWithoutListenersDoesNothing) {
    PubSubManager::Publish(PingEvent{5});
    PubSubManager::Publish(SignalEvent{});
    EXPECT_TRUE(log.empty());
    // Publishing to a topic without listeners must not create an entry for it as a side effect.
    EXPECT_FALSE(PubSubManager::HasParameterizedEntry<PingEvent>());
    EXPECT_FALSE(PubSubManager::HasNonParameterizedEntry<PingEvent>());
    // Unregistering what was never registered is harmless too.
    PubSubManager::UnregisterListener<PingEvent>(a.Ping());
    PubSubManager::UnregisterListener<SignalEvent>(a.Signal());
    EXPECT_FALSE(PubSubManager::HasParameterizedEntry<PingEvent>());
}

TEST_F(PubSubManagerTest, DuplicatesAreCalledPerRegistrationAndUnregisterRemovesOne) {
    PubSubManager::RegisterListener<PingEvent>(a.Ping());
    PubSubManager::RegisterListener<PingEvent>(a.Ping());
    PubSubManager::Publish(PingEvent{1});
    EXPECT_EQ(log, (Log{"a:1", "a:1"}));

    PubSubManager::UnregisterListener<PingEvent>(a.Ping());
    log.clear();
    PubSubManager::Publish(PingEvent{2});
    EXPECT_EQ(log, (Log{"a:2"}));

    PubSubManager::UnregisterListener<PingEvent>(a.Ping());
    // When the last registration goes, the entry goes with it instead of staying behind as an
    // empty list.
    EXPECT_FALSE(PubSubManager::HasParameterizedEntry<PingEvent>());
    PubSubManager::UnregisterListener<PingEvent>(a.Ping());  // no entry: nothing
    log.clear();
    PubSubManager::Publish(PingEvent{3});
    EXPECT_TRUE(log.empty());
}

TEST_F(PubSubManagerTest, UnregisterRemovesTheLastOccurrence) {
    // Registered as a, b, a. Removing the last a leaves a, b; removing the first would leave b, a,
    // which the expected log would expose.
    for (Listener* l : {&a, &b, &a}) PubSubManager::RegisterListener<SignalEvent>(l->Signal());
    PubSubManager::UnregisterListener<SignalEvent>(a.Signal());
    PubSubManager::UnregisterListener<SignalEvent>(c.Signal());  // not registered: no effect
    PubSubManager::Publish(SignalEvent{});
    EXPECT_EQ(log, (Log{"a", "b"}));
    EXPECT_EQ(PubSubManager::NonParameterizedCount<SignalEvent>(), 2u);
}

// The two kinds of listener are kept apart, so c.Signal runs third although it was registered
// first. Within each kind the registration order holds: b:7, a:7, then c, a.
TEST_F(PubSubManagerTest, ParameterizedListenersRunFirstInRegistrationOrder) {
    PubSubManager::RegisterListener<PingEvent>(c.Signal());
    PubSubManager::RegisterListener<PingEvent>(b.Ping());
    PubSubManager::RegisterListener<PingEvent>(a.Signal());
    PubSubManager::RegisterListener<PingEvent>(a.Ping());
    PubSubManager::Publish(PingEvent{7});
    EXPECT_EQ(log, (Log{"b:7", "a:7", "c", "a"}));
}

TEST_F(PubSubManagerTest, EachListenerGetsItsOwnCopy) {
    PingEvent seen;
    auto watcher = ParameterizedAction<PingEvent>::Lambda(&seen, [&](PingEvent e) { seen = e; });
    // Registered ahead of the watcher on purpose: if the two shared one event object, the watcher
    // would see -1 instead of 4.
    PubSubManager::RegisterListener<PingEvent>(a.Ping());  // sets its copy's Value to -1
    PubSubManager::RegisterListener<PingEvent>(watcher);
    const PingEvent sent{4};
    PubSubManager::Publish(sent);
    EXPECT_EQ(seen.Value, 4);
    EXPECT_EQ(sent.Value, 4);
}

TEST_F(PubSubManagerTest, TypesAreSeparateTopics) {
    // A parameterless listener still belongs to one event type. This one is registered for
    // PingEvent, so publishing SignalEvent does not call it.
    PubSubManager::RegisterListener<PingEvent>(a.Signal());
    PubSubManager::Publish(SignalEvent{});
    EXPECT_TRUE(log.empty());
}

// Changes made by a listener while a publish runs: what the first publish
// calls and what the next one calls.
struct DuringPublishCase {
    const char* name;
    // Registers the initial listeners; a's call performs the change.
    std::function<void(Listener& a, Listener& b, Listener& c)> setUp;
    // Expected log of the publish during which the change happens.
    Log first;
    // Expected log of the next publish, made after the change and with the onCall hooks removed.
    Log second;
};

// Lets GoogleTest print the case by name in its messages instead of dumping the bytes of the
// struct.
void PrintTo(const DuringPublishCase& c, std::ostream* os) { *os << c.name; }

class PubSubDuringPublishTest : public PubSubManagerTest, public ::testing::WithParamInterface<DuringPublishCase> {};

TEST_P(PubSubDuringPublishTest, StepWalksTheListAsItWasWhenItStarted) {
    GetParam().setUp(a, b, c);
    PubSubManager::Publish(PingEvent{1});
    EXPECT_EQ(log, GetParam().first);
    // The hooks are cleared so that the second publish shows the lists as the first one left them.
    // A hook left in place would register or remove again.
    for (Listener* l : {&a, &b, &c}) l->onCall = {};
    log.clear();
    PubSubManager::Publish(PingEvent{2});
    EXPECT_EQ(log, GetParam().second);
}

using PS = PubSubManager;
// In the case names, step 2 calls the parameterized listeners and step 3 the parameterless ones.
// Each step fixes its list when it begins, so a change to the running step's list waits for the
// next publish, while a change made in step 2 to the parameterless list counts in the same
// publish.
const DuringPublishCase kDuringPublishCases[] = {
    {"ParameterizedAddedDuringStep2RunsNextTime",
     [](Listener& a, Listener& b, Listener& c) {
         PS::RegisterListener<PingEvent>(a.Ping());
         PS::RegisterListener<PingEvent>(b.Ping());
         // The hook runs after setUp has returned. Its captures stay valid because a, b and c are
         // references to the fixture's listeners, not locals of setUp.
         a.onCall = [&] { PS::RegisterListener<PingEvent>(c.Ping()); };
     },
     {"a:1", "b:1"}, {"a:2", "b:2", "c:2"}},
    {"ParameterizedRemovedDuringStep2StillRunsThisTime",
     [](Listener& a, Listener& b, Listener& c) {
         PS::RegisterListener<PingEvent>(a.Ping());
         PS::RegisterListener<PingEvent>(b.Ping());
         PS::RegisterListener<PingEvent>(c.Ping());
         // b is removed while step 2 is already walking its list, so b:1 still appears and only
         // the second publish skips b.
         a.onCall = [&] { PS::UnregisterListener<PingEvent>(b.Ping()); };
     },
     {"a:1", "b:1", "c:1"}, {"a:2", "c:2"}},
    {"ListenerRemovingItself",
     [](Listener& a, Listener& b, Listener&) {
         PS::RegisterListener<PingEvent>(a.Ping());
         PS::RegisterListener<PingEvent>(b.Ping());
         a.onCall = [&] { PS::UnregisterListener<PingEvent>(a.Ping()); };
     },
     {"a:1", "b:1"}, {"b:2"}},
    {"ParameterlessAddedDuringStep2RunsInStep3",
     [](Listener& a, Listener& b, Listener& c) {
         PS::RegisterListener<PingEvent>(a.Ping());
         PS::RegisterListener<PingEvent>(b.Signal());
         a.onCall = [&] { PS::RegisterListener<PingEvent>(c.Signal()); };
     },
     {"a:1", "b", "c"}, {"a:2", "b", "c"}},
    {"ParameterlessRemovedDuringStep2IsNotCalled",
     [](Listener& a, Listener& b, Listener&) {
         PS::RegisterListener<PingEvent>(a.Ping());
         PS::RegisterListener<PingEvent>(b.Signal());
         // Step 3 has not begun when a makes this change, so b is gone before its list is read and
         // is not called even once.
         a.onCall = [&] { PS::UnregisterListener<PingEvent>(b.Signal()); };
     },
     {"a:1"}, {"a:2"}},
    {"ParameterlessAddedDuringStep3RunsNextTime",
     [](Listener& a, Listener& b, Listener&) {
         PS::RegisterListener<PingEvent>(a.Signal());
         a.onCall = [&] { PS::RegisterListener<PingEvent>(b.Signal()); };
     },
     {"a"}, {"a", "b"}},
};
// GoogleTest requires parameter names to be unique and made of letters, digits and underscores, so
// the name of a new case must keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, PubSubDuringPublishTest, ::testing::ValuesIn(kDuringPublishCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PubSubManagerTest, NestedPublishRunsToCompletionFirst) {
    // a publishes a SignalEvent and, once, a PingEvent of its own type.
    int depth = 0;
    a.onCall = [&] {
        PS::Publish(SignalEvent{});
        // The counter ends the recursion. The outer call sees 0 and publishes 9; the nested call
        // sees 1 and publishes only the SignalEvent.
        if (depth++ == 0) PS::Publish(PingEvent{9});
    };
    PS::RegisterListener<PingEvent>(a.Ping());
    PS::RegisterListener<PingEvent>(b.Ping());
    PS::RegisterListener<SignalEvent>(c.Signal());
    PS::Publish(PingEvent{1});
    // The nested publish delivers a:9, c and b:9 before the outer one goes on to b:1, so b
    // receives the later event first.
    EXPECT_EQ(log, (Log{"a:1", "c", "a:9", "c", "b:9", "b:1"}));
}

TEST_F(PubSubManagerTest, ExceptionFromListenerSkipsTheRestAndReachesThePublisher) {
    bool fail = true;
    // Captures fail by reference, so the same registered listener can be made to stop throwing for
    // the second publish.
    auto thrower = ParameterizedAction<PingEvent>::Lambda(&fail, [&](PingEvent) {
        if (fail) throw std::runtime_error("listener failed");
    });
    PS::RegisterListener<PingEvent>(thrower);
    PS::RegisterListener<PingEvent>(a.Ping());
    PS::RegisterListener<PingEvent>(b.Signal());
    // The thrower is first in step 2, so neither a, later in that step, nor b, in step 3, is
    // reached and the log stays empty.
    EXPECT_THROW(PS::Publish(PingEvent{1}), std::runtime_error);
    EXPECT_TRUE(log.empty());

    // The bus is intact afterwards.
    fail = false;
    PS::Publish(PingEvent{2});
    EXPECT_EQ(log, (Log{"a:2", "b"}));
}

TEST_F(PubSubManagerTest, ResettingTheRunDropsEveryListener) {
    PS::RegisterListener<PingEvent>(a.Ping());
    PS::RegisterListener<SignalEvent>(a.Signal());
    // Both kinds of listener are registered under different topics, to show that the reset clears
    // more than one list.
    RunState::Reset();
    PS::Publish(PingEvent{1});
    PS::Publish(SignalEvent{});
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(PS::HasParameterizedEntry<PingEvent>());
}

}  // namespace
}  // namespace ec::fw
