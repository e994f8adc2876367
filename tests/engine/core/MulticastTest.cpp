/*
 * Checks what happens when a listener changes a Multicast while it is being called, and which
 * entry Remove takes when one is listed twice. Listeners write their name and the value to a
 * shared log, so its order is the call order.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/Multicast.h"

namespace ec {
namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    Multicast<int>* source = nullptr;
    Listener* removeOther = nullptr;
    bool addSelfAgain = false;
    void On(int v) {
        log->push_back(name + std::to_string(v));
        // A newly bound handle finds the stored one, because handles to the same method and object
        // compare equal.
        if (removeOther) source->Remove(Callable<void(int)>::Bind<&Listener::On>(removeOther));
        if (addSelfAgain) {
            // Cleared before adding, so later calls add nothing more.
            addSelfAgain = false;
            source->Add(Callable<void(int)>::Bind<&Listener::On>(this));
        }
    }
};

TEST(Multicast, ChangesDuringACallTakeEffectForTheNextCall) {
    std::vector<std::string> log;
    Multicast<int> m;
    Listener a{&log, "a", &m}, b{&log, "b", &m}, c{&log, "c", &m};
    a.removeOther = &b;  // a removes b while the call runs
    c.addSelfAgain = true;
    for (Listener* l : {&a, &b, &c}) m.Add(Callable<void(int)>::Bind<&Listener::On>(l));
    m(1);
    // The removal already counts in this call, as b1 is missing, while c's second entry waits for
    // the next.
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "c1"}));
    log.clear();
    a.removeOther = nullptr;
    m(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "c2", "c2"}));
    EXPECT_EQ(m.Count(), 3u);
}

TEST(Multicast, RemoveTakesTheLastOccurrence) {
    std::vector<std::string> log;
    Multicast<int> m;
    Listener a{&log, "a", &m}, b{&log, "b", &m};
    auto ha = Callable<void(int)>::Bind<&Listener::On>(&a);
    m.Add(ha);
    m.Add(Callable<void(int)>::Bind<&Listener::On>(&b));
    m.Add(ha);
    m.Remove(ha);
    m(0);
    // From a, b, a the last entry goes. Removing the first would log b0, a0.
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "b0"}));
}

}  // namespace
}  // namespace ec
