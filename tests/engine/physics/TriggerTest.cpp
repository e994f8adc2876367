/*
 * Runs physics steps and compares the trigger callbacks they cause, in order, with expected lines
 * of text. Probe components append a line per callback to one shared list, and the fixture's step
 * hands that list over and leaves it empty, so each comparison covers only what happened since the
 * last one. The scenes mostly put a trigger sphere, on a child of a body, near solid spheres, and
 * then move, disable, destroy or rescale one side. Since the list outlives a single test, set-up
 * clears it.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "tests/support/EngineFixture.h"

namespace ec {
namespace {

// The order of the lines is the order of the callbacks, and the tests rely on it.
std::vector<std::string> g_events;

// Writes "<object> <hook> <other object>" for each trigger callback.
class TriggerProbe : public Component {
    EC_COMPONENT(TriggerProbe)
public:
    // Optional, and run after the enter has been recorded, so whatever it causes is listed after
    // that line.
    std::function<void(Collider&)> onEnter;
    void OnTriggerEnter(Collider& o) override {
        g_events.push_back(GetGameObject().Name() + " enter " + o.GetGameObject().Name());
        if (onEnter) onEnter(o);
    }
    void OnTriggerStay(Collider& o) override { g_events.push_back(GetGameObject().Name() + " stay " + o.GetGameObject().Name()); }
    void OnTriggerExit(Collider& o) override { g_events.push_back(GetGameObject().Name() + " exit " + o.GetGameObject().Name()); }
};
// Lets a scene file name this type, as the scene file test below does.
EC_REGISTER_COMPONENT(TriggerProbe);

class Triggers : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_events.clear();
    }
    std::vector<std::string> Step() {
        Physics::Simulate(Time::kFixedDeltaTime);
        // Takes the lines and leaves an empty list in one go, so the next step starts from
        // nothing.
        return std::exchange(g_events, {});
    }
    // An instrument: a kinematic body with a trigger sphere on a child tagged
    // "Instrument", as the ear scene has them.
    GameObject& Instrument(glm::vec3 at) {
        GameObject& body = GameObject::Create("Tool");
        body.GetTransform().SetPosition(at);
        body.AddComponent<Rigidbody>();
        // The body has a probe as well as the tip: a contact of the child's collider is reported
        // to both objects, which gives two lines on this side.
        body.AddComponent<TriggerProbe>();
        GameObject& tip = GameObject::Create("Tip", &body.GetTransform());
        tip.SetTag("Instrument");
        auto& s = tip.AddComponent<SphereCollider>();
        s.SetRadius(0.5f);
        s.SetIsTrigger(true);
        tip.AddComponent<TriggerProbe>();
        return body;
    }
    // A solid sphere without a body of its own, so a contact adds one line on this side.
    GameObject& Element(const std::string& name, glm::vec3 at) {
        GameObject& e = GameObject::Create(name);
        e.GetTransform().SetPosition(at);
        e.AddComponent<SphereCollider>().SetRadius(0.5f);
        e.AddComponent<TriggerProbe>();
        return e;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(Triggers, EnterOnceStayEachStepExitWhenApartOnBothObjectsAndTheBody) {
    GameObject& tool = Instrument({0, 0, -3});
    Element("Wax", {0, 0, 0});
    auto& rb = *tool.GetComponent<Rigidbody>();
    // The centres are 3 apart and the radii add up to 1, so nothing touches yet.
    EXPECT_EQ(Step(), Lines{});

    rb.MovePosition({0, 0, -0.5f});
    EXPECT_EQ(tool.GetTransform().Position().z, -3.0f);  // a physics move waits for the step
    // The spheres are now 0.5 apart. The trigger's object hears first, then its body, then the
    // other side.
    EXPECT_EQ(Step(), (Lines{"Tip enter Wax", "Tool enter Wax", "Wax enter Tip"}));
    EXPECT_EQ(Physics::ContactCount(), 1);
    EXPECT_EQ(Step(), (Lines{"Tip stay Wax", "Tool stay Wax", "Wax stay Tip"}));
    EXPECT_EQ(Step(), (Lines{"Tip stay Wax", "Tool stay Wax", "Wax stay Tip"}));

    rb.MovePosition({0, 0, -1.2f});  // 1.2 apart, radii 0.5 + 0.5
    EXPECT_EQ(Step(), (Lines{"Tip exit Wax", "Tool exit Wax", "Wax exit Tip"}));
    // The exit comes once; later steps apart are silent.
    EXPECT_EQ(Step(), Lines{});
    EXPECT_EQ(Physics::ContactCount(), 0);
}

TEST_F(Triggers, SolidPairsAndCollidersOfOneBodyReportNothing) {
    Element("A", {0, 0, 0});
    Element("B", {0, 0, 0.5f});  // overlapping, both solid
    GameObject& tool = Instrument({5, 0, 0});
    // A second trigger on the same body, overlapping the first.
    GameObject& other = GameObject::Create("Tip2", &tool.GetTransform());
    auto& s = other.AddComponent<SphereCollider>();
    s.SetIsTrigger(true);
    // A and B overlap, but neither is a trigger. Tip and Tip2 are both triggers, but they belong
    // to the same body.
    EXPECT_EQ(Step(), Lines{});
    EXPECT_EQ(Physics::ContactCount(), 0);
}

TEST_F(Triggers, DisabledColliderAndInactiveObjectTakeNoPart) {
    Instrument({0, 0, 0});
    GameObject& off = Element("Off", {0, 0, 0.3f});
    off.GetComponent<SphereCollider>()->SetEnabled(false);
    GameObject& hidden = Element("Hidden", {0, 0, -0.3f});
    hidden.SetActive(false);
    EXPECT_EQ(Step(), Lines{});
    EXPECT_EQ(Step(), Lines{});
    // Only the tip is left: a disabled collider and one on an inactive object are not even
    // counted.
    EXPECT_EQ(Physics::ColliderCount(), 1);

    // The ray goes straight down through the centre of Off and asks for triggers too. Other
    // objects may be hit, so the check only rules out Off.
    for (const RaycastHit& h : Physics::RaycastAll({0, 5, 0.3f}, {0, -1, 0}, 10.0f, Physics::kAllLayers, true))
        EXPECT_NE(h.gameObject, &off);

    hidden.SetActive(true);
    // Activation is picked up by the next step and starts the contact with an enter, not a stay.
    EXPECT_EQ(Step(), (Lines{"Tip enter Hidden", "Tool enter Hidden", "Hidden enter Tip"}));
}

// Ending a contact by disabling, deactivating or destroying a collider gives
// the exit at once, while both colliders still exist.
TEST_F(Triggers, LeavingTheWorldEndsContactsWithAnExitAtOnce) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> leave;
    };
    const std::vector<Case> cases{
        {"disable", [](GameObject& e) { e.GetComponent<SphereCollider>()->SetEnabled(false); }},
        {"deactivate", [](GameObject& e) { e.SetActive(false); }},
        {"destroy", [](GameObject& e) {
             GameObject::Destroy(e);
             // Destroy only asks for the removal; the flush carries it out, and the exit has to
             // come by then.
             TheWorld().FlushDestroyed();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& tool = Instrument({0, 0, 0});
        GameObject& e = Element("Debris", {0, 0, 0.2f});
        // The enters of Tip, Tool and Debris.
        EXPECT_EQ(Step().size(), 3u);
        // Turns false once the object is gone. After the destroy case e no longer refers to a live
        // object, so the clean-up asks this instead.
        const Ref<GameObject> left = RefTo(&e);
        c.leave(e);
        // Read straight from the list, with no step in between, to show that leaving itself gave
        // the exits.
        EXPECT_EQ(std::exchange(g_events, {}), (Lines{"Tip exit Debris", "Tool exit Debris", "Debris exit Tip"}));
        EXPECT_EQ(Step(), Lines{});
        EXPECT_EQ(Physics::ContactCount(), 0);
        GameObject::Destroy(tool);
        if (left) GameObject::Destroy(*left);
        // Both objects must be gone before the next case puts a new pair in the same place.
        TheWorld().FlushDestroyed();
        g_events.clear();
    }
    EXPECT_EQ(log::Count(log::Level::Error), 0);
}

// An element collected on touch disables its own collider inside its enter:
// the other side still hears the enter, then both hear the exit, and no stay
// follows.
TEST_F(Triggers, ColliderDisabledInsideItsEnterGetsBalancedExits) {
    Instrument({0, 0, 0});
    GameObject& e = Element("Debris", {0, 0, 0.2f});
    // Debris hears its enter last, so Tip and Tool have already had theirs when the collider goes
    // off. The three exits then follow within the same step.
    e.GetComponent<TriggerProbe>()->onEnter = [&](Collider&) { e.GetComponent<SphereCollider>()->SetEnabled(false); };
    EXPECT_EQ(Step(), (Lines{"Tip enter Debris", "Tool enter Debris", "Debris enter Tip", "Tip exit Debris",
                             "Tool exit Debris", "Debris exit Tip"}));
    EXPECT_EQ(Step(), Lines{});
}

// Destroy requested in a callback takes effect at the end of the frame; the
// frame after runs without the object and without dangling contacts.
TEST_F(Triggers, ObjectDestroyedDuringContactIsSafe) {
    GameObject& tool = Instrument({0, 0, 0});
    GameObject& a = Element("A", {0, 0, 0.2f});
    Element("B", {0, 0, -0.2f});
    Ref<GameObject> ra = RefTo(&a);
    a.GetComponent<TriggerProbe>()->onEnter = [&](Collider&) { GameObject::Destroy(a); };
    // The tool touches both A and B, so the name check ties its removal to the contact with B.
    tool.GetComponent<TriggerProbe>()->onEnter = [&](Collider& other) {
        if (other.GetGameObject().Name() == "B") GameObject::Destroy(tool);
    };
    Frames(3);  // one physics step, then the end of the frame
    EXPECT_FALSE(ra);
    EXPECT_EQ(Physics::ContactCount(), 0);
    EXPECT_EQ(Physics::ColliderCount(), 1);  // B alone
    // Further frames give later steps the chance to trip over anything the two removed objects
    // left behind.
    Frames(12);
    EXPECT_EQ(log::Count(log::Level::Error), 0);
}

TEST_F(Triggers, ZeroScaleTakesNoPartUntilItGrows) {
    Instrument({0, 0, 0});
    // 0.6 apart is within reach at full scale, so only the zero scale keeps the two from touching.
    GameObject& e = Element("Pimple", {0, 0, 0.6f});
    e.GetTransform().SetLocalScale(glm::vec3(0.0f));
    EXPECT_EQ(Step(), Lines{});
    // The tip alone: a collider scaled to zero is not counted.
    EXPECT_EQ(Physics::ColliderCount(), 1);
    e.GetTransform().SetLocalScale(glm::vec3(1.0f));  // radii 0.5 + 0.5 over 0.6
    EXPECT_EQ(Step().front(), "Tip enter Pimple");
}

TEST_F(Triggers, CollidersReadFromASceneFile) {
    // Off sits at the origin, inside the capsule, but its collider is disabled in the file.
    // Neither Tool nor Tip has a probe.
    WriteAsset("scenes/Test Scene A",
               {{"objects",
                 {{{"name", "Tool"},
                   {"components", {{{"type", "Rigidbody"}, {"maxAngularVelocity", 3}}}},
                   {"children",
                    {{{"name", "Tip"},
                      {"tag", "Instrument"},
                      {"components", {{{"type", "CapsuleCollider"}, {"radius", 0.2}, {"height", 2}, {"direction", "Z"},
                                       {"isTrigger", true}}}}}}}},
                  {{"name", "Wax"},
                   {"position", {0, 0, 0.95}},
                   {"components", {{{"type", "BoxCollider"}, {"size", {0.2, 0.2, 0.2}}}, {{"type", "TriggerProbe"}}}}},
                  {{"name", "Off"},
                   {"components", {{{"type", "SphereCollider"}, {"enabled", false}}, {{"type", "TriggerProbe"}}}}}}}});
    ASSERT_TRUE(SceneManager::LoadNow(0));
    EXPECT_EQ(GameObject::Find("Tool")->GetComponent<Rigidbody>()->maxAngularVelocity, 3.0f);
    // The capsule reaches z = 1 (height 2 along z); the box starts at 0.85.
    EXPECT_EQ(Step(), Lines{"Wax enter Tip"});

    WriteAsset("scenes/Test Scene B",
               {{"objects", {{{"name", "Bad"}, {"components", {{{"type", "SphereCollider"}, {"radius", -1}}}}}}}});
    // Starts the count again so that it covers the second load alone.
    log::ResetCounts();
    // A negative radius makes the whole load fail, with a single error in the log.
    EXPECT_FALSE(SceneManager::LoadNow(1));
    EXPECT_EQ(log::Count(log::Level::Error), 1);
}

}  // namespace
}  // namespace ec
