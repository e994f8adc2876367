/*
 * Follows trigger contacts from the physics step to the subscribers of the enter, stay and exit
 * listeners. The first test moves a ball into and out of a sensor and lets Physics::Simulate raise
 * the contacts; the second calls a listener directly to check its subscription list. Both write
 * into a Journal, whose lines keep the order of the calls.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/Time.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/utilities/TriggerListeners.h"
#include "tests/support/EngineFixture.h"

namespace ec::fw {
namespace {

struct Journal {
    std::vector<std::string> lines;
    void Enter(Collider& c) { lines.push_back("enter " + c.GetGameObject().Name()); }
    void Stay(Collider& c) { lines.push_back("stay " + c.GetGameObject().Name()); }
    void Exit(Collider& c) { lines.push_back("exit " + c.GetGameObject().Name()); }
};

using Listeners = test::EngineFixture;

TEST_F(Listeners, EachListenerCallsItsSubscribersOnItsContactKind) {
    GameObject& sensor = GameObject::Create("Sensor");
    auto& s = sensor.AddComponent<SphereCollider>();
    s.SetIsTrigger(true);
    auto& enter = sensor.AddComponent<TriggerEnterListener>();
    auto& stay = sensor.AddComponent<TriggerStayListener>();
    auto& exit = sensor.AddComponent<TriggerExitListener>();
    Journal j;
    // The action is bound to the address of the journal, so the journal must live as long as calls
    // can arrive.
    enter.Subscribe(TriggerEventListener::Action::Bind<&Journal::Enter>(&j));
    stay.Subscribe(TriggerEventListener::Action::Bind<&Journal::Stay>(&j));
    exit.Subscribe(TriggerEventListener::Action::Bind<&Journal::Exit>(&j));

    GameObject& ball = GameObject::Create("Ball");
    ball.GetTransform().SetPosition({0, 0, 0.5f});
    ball.AddComponent<SphereCollider>();
    // Each step yields one line: the first finds the new overlap (enter), the second finds it
    // unchanged (stay), and the third, after the move to z = 3, finds it gone (exit).
    Physics::Simulate(Time::kFixedDeltaTime);
    Physics::Simulate(Time::kFixedDeltaTime);
    ball.GetTransform().SetPosition({0, 0, 3});
    Physics::Simulate(Time::kFixedDeltaTime);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"enter Ball", "stay Ball", "exit Ball"}));
}

TEST_F(Listeners, UnsubscribeRemovesTheLastOccurrenceOnly) {
    GameObject& o = GameObject::Create("O");
    auto& l = o.AddComponent<TriggerEnterListener>();
    auto& other = o.AddComponent<SphereCollider>();
    Journal a, b;
    const auto ea = TriggerEventListener::Action::Bind<&Journal::Enter>(&a);
    const auto eb = TriggerEventListener::Action::Bind<&Journal::Enter>(&b);
    l.TriggerAction(other);  // nobody yet: nothing happens
    l.Subscribe(ea);
    l.Subscribe(eb);
    l.Subscribe(ea);
    l.Unsubscribe(ea);
    // Same journal but another method, so it equals no entry and the list must stay as it is.
    l.Unsubscribe(TriggerEventListener::Action::Bind<&Journal::Exit>(&a));  // never added
    l.OnTriggerEnter(other);
    // The list was ea, eb, ea and lost one ea, so each journal gets one line from this call.
    EXPECT_EQ(a.lines.size(), 1u);
    EXPECT_EQ(b.lines.size(), 1u);
    l.Unsubscribe(ea);
    l.Unsubscribe(eb);
    l.OnTriggerEnter(other);
    // With the list empty again the last call adds nothing, and the total stays at 1 + 1.
    EXPECT_EQ(a.lines.size() + b.lines.size(), 2u);
}

}  // namespace
}  // namespace ec::fw
