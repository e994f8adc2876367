/*
 * Checks when components get their hooks called and how scene data turns into live objects. The
 * test components append a line to one shared list at each hook, and a test takes the list, which
 * empties it, and compares it with the order it expects. Scenes and templates are built as JSON,
 * written as assets and loaded with SceneManager::LoadNow, which wakes the objects; Start and the
 * updates come when Frames runs. Later tests cover templates included in scenes, groups whose
 * children are built at first activation, and scenes prepared before play.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/scene/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "tests/support/EngineFixture.h"

namespace ec {
namespace {

// The components that write here are made by the engine from data and know nothing of the test, so
// the list is at file level and not in the fixture.
std::vector<std::string> g_log;

// Overrides every hook these tests follow, so a missing line means that the hook was not called
// and not that Probe lacks it. The label tells instances apart.
class Probe : public Component {
    EC_COMPONENT(Probe)
public:
    std::string label = "?";
    int count = 0;
    // Given in the data as an object path. It does not keep the object alive: it tests false once
    // the object is destroyed.
    Ref<GameObject> other;
    void Read(Fields& f) override {
        f("label", label);
        f("count", count);
        f("other", other);
    }
    void Awake() override { g_log.push_back("Awake " + label); }
    void OnEnable() override { g_log.push_back("OnEnable " + label); }
    void Start() override { g_log.push_back("Start " + label); }
    void Update() override { g_log.push_back("Update " + label); }
    void FixedUpdate() override { g_log.push_back("FixedUpdate " + label); }
    void OnDisable() override { g_log.push_back("OnDisable " + label); }
    void OnDestroy() override { g_log.push_back("OnDestroy " + label); }
};
EC_REGISTER_COMPONENT(Probe);

class Lifecycle : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The list outlives each test, so lines left by the one before would otherwise show up in
        // this one.
        g_log.clear();
    }
    // Returns the lines and leaves the list empty, so each call covers what happened since the
    // last one.
    std::vector<std::string> Take() { return std::exchange(g_log, {}); }
    // Children as a list of objects: a braced json of one object is that
    // object to clang and an array of it to GCC.
    nlohmann::json Obj(const std::string& name, std::initializer_list<nlohmann::json> children = {}, bool active = true) {
        // The Probe's label is the object's name, so a line such as "Awake Child" says which
        // object it came from.
        return {{"name", name}, {"active", active},
                {"components", {{{"type", "Probe"}, {"label", name}}}}, {"children", Array(children)}};
    }
    static nlohmann::json Array(std::initializer_list<nlohmann::json> items) {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& item : items) array.push_back(item);
        return array;
    }
};

TEST_F(Lifecycle, SceneLoadWakesParentsFirstAndStartsBeforeFirstUpdate) {
    WriteAsset("scenes/Test Scene A", {{"objects", Array({Obj("Root", {Obj("Child")})})}});
    ASSERT_TRUE(SceneManager::LoadNow(0));
    // Each object is woken and enabled before the next one is touched, so a child can rely on its
    // parent being awake. Start is not part of the load.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Awake Root", "OnEnable Root", "Awake Child", "OnEnable Child"}));
    Frames(1);  // 1/60 s: no physics step yet
    // All pending Starts run before the first Update, so no component is updated while another one
    // loaded with it is still waiting to start.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Start Root", "Start Child", "Update Root", "Update Child"}));
    Frames(1);  // 2/60 s > 0.02: one physics step before the updates
    EXPECT_EQ(Take(), (std::vector<std::string>{"FixedUpdate Root", "FixedUpdate Child", "Update Root", "Update Child"}));
}

TEST_F(Lifecycle, DestroyDuringFrameTakesEffectAtItsEndChildrenFirst) {
    WriteAsset("scenes/Test Scene A", {{"objects", Array({Obj("Root", {Obj("Child")})})}});
    ASSERT_TRUE(SceneManager::LoadNow(0));
    Frames(1);
    Take();
    GameObject* root = GameObject::Find("Root");
    Ref<GameObject> ref = RefTo(root);
    GameObject::Destroy(*root);
    EXPECT_TRUE(ref);  // still there until the frame ends
    // Called directly instead of running a frame, so that no Update lines mix with those of the
    // destruction.
    TheWorld().FlushDestroyed();
    // Each child is both disabled and destroyed before its parent is touched, so the parent is
    // still whole while the child's hooks run.
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnDisable Child", "OnDestroy Child", "OnDisable Root", "OnDestroy Root"}));
    EXPECT_FALSE(ref);
}

// The per-frame passes visit only the types that override a hook, found from
// the type itself: an override in a base between it and Component counts.
class FixedOnly : public Component {
    EC_COMPONENT(FixedOnly)
public:
    void FixedUpdate() override { g_log.push_back("FixedUpdate F"); }
};
// Overrides nothing, so no pass has a reason to visit it and its hook mask is 0.
class Quiet : public Component {
    EC_COMPONENT(Quiet)
};
// Not declared with EC_COMPONENT: it is there to put an override between Component and the type
// that is really added.
class UpdatingBase : public Component {
public:
    void Update() override { g_log.push_back("Update " + GetGameObject().Name()); }
};
class Inherits : public UpdatingBase {
    EC_COMPONENT(Inherits)
};

TEST_F(Lifecycle, PassesVisitOverridesOnlyInCreationOrder) {
    EXPECT_EQ(GameObject::Create("q").AddComponent<Quiet>().OverriddenHooks(), 0u);
    GameObject::Create("f").AddComponent<FixedOnly>();
    GameObject& a = GameObject::Create("A");
    a.AddComponent<Probe>().label = "A";
    // The mask holds exactly the Update bit, although Inherits itself declares no Update.
    EXPECT_EQ(GameObject::Create("I").AddComponent<Inherits>().OverriddenHooks(), unsigned{kHookUpdate});
    GameObject::Create("B").AddComponent<Probe>().label = "B";
    // Two frames also get the pending Starts out of the way, so the lists compared below hold
    // updates alone.
    Frames(2);  // the second frame has a physics step
    Take();
    a.GetComponent<Probe>()->SetEnabled(false);
    // Drops the OnDisable line, which is not what is compared here.
    Take();
    // The first two frames leave 0.0133 s of the 0.0333 s after one physics step of 0.02 s. The
    // next two frames bring that to 0.0300 and then, after a step, to 0.0267, so each has exactly
    // one step.
    Frames(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"FixedUpdate F", "FixedUpdate B", "Update I", "Update B",
                                                "FixedUpdate F", "FixedUpdate B", "Update I", "Update B"}));
    a.GetComponent<Probe>()->SetEnabled(true);
    Take();
    Frames(1);
    // Enabled again, A goes back to the place its creation gave it, between F and B, and not to
    // the end of the list.
    EXPECT_EQ(Take(), (std::vector<std::string>{"FixedUpdate F", "FixedUpdate A", "FixedUpdate B", "Update A",
                                                "Update I", "Update B"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivation) {
    WriteAsset("scenes/Test Scene A", {{"objects", Array({Obj("Root", {Obj("Hidden")}, true)})}});
    auto scene = nlohmann::json{{"objects", Array({Obj("Root", {Obj("Hidden", {}, false)})})}};
    WriteAsset("scenes/Test Scene A", scene);
    ASSERT_TRUE(SceneManager::LoadNow(0));
    // An object that is inactive in the data gets neither Awake nor OnEnable at the load.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Awake Root", "OnEnable Root"}));
    GameObject& hidden = GameObject::Find("Root")->GetTransform().Find("Hidden")->GetGameObject();
    hidden.SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Awake Hidden", "OnEnable Hidden"}));
    GameObject::Find("Root")->SetActive(false);
    // Switching off a parent disables from the top down, the opposite of destroying, which starts
    // with the children.
    EXPECT_EQ(Take(), (std::vector<std::string>{"OnDisable Root", "OnDisable Hidden"}));
}

TEST_F(Lifecycle, SceneChangeKeepsPersistentObjectsAndNotifies) {
    WriteAsset("scenes/Test Scene A", {{"objects", Array({Obj("A")})}});
    WriteAsset("scenes/Test Scene B", {{"objects", Array({Obj("B")})}});
    ASSERT_TRUE(SceneManager::LoadNow(0));
    GameObject& keeper = GameObject::Create("Keeper");
    GameObject::DontDestroyOnLoad(keeper);
    std::vector<std::string> seen;
    static std::vector<std::string>* out = nullptr;
    out = &seen;
    // The lambda captures nothing and reaches the local list through the static pointer, which is
    // why that is set first.
    auto onLoaded = Callable<void(const SceneInfo&)>::Lambda(&seen, [](const SceneInfo& s) { out->push_back("loaded " + s.name); });
    SceneManager::SceneLoaded().Add(onLoaded);
    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::ActiveScene().buildIndex, 0);  // completes after the frame
    Frames(1);
    EXPECT_EQ(SceneManager::ActiveScene().buildIndex, 1);
    EXPECT_EQ(seen, std::vector<std::string>{"loaded Test Scene B"});
    // A belonged to the scene that was left, so it went with it. Keeper was made while that scene
    // was active and stays because it was marked with DontDestroyOnLoad.
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    EXPECT_NE(GameObject::Find("B"), nullptr);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
}

TEST_F(Lifecycle, BadFieldFailsTheLoadNamingFileObjectAndField) {
    auto bad = Obj("Root", {Obj("Child")});
    // The bad value sits in the child, so the message must give the whole path, Root/Child, and
    // not just a name.
    bad["children"][0]["components"][0]["count"] = "three";
    WriteAsset("scenes/Test Scene A", {{"objects", {bad}}});
    EXPECT_FALSE(SceneManager::LoadNow(0));
    EXPECT_EQ(log::Count(log::Level::Error), 1);
    // Set anew at each log line, so in the end it speaks for the last one. Another line logged
    // after the field error would fail the test.
    bool named = false;
    for (auto& l : trace::Captured())
        if (l["kind"] == "log") {
            const std::string m = l["message"];
            named = m.find("Test Scene A.json") != std::string::npos && m.find("Root/Child") != std::string::npos &&
                    m.find("'count'") != std::string::npos;
        }
    EXPECT_TRUE(named);
    // Root's own data is good, yet it got no Awake: the whole scene has to be read before the
    // first hook runs.
    EXPECT_TRUE(Take().empty());  // nothing of the load woke up
    EXPECT_TRUE(TheWorld().Objects().empty());
}

TEST_F(Lifecycle, ReferencesResolveByPathAndCopiesAreIndependent) {
    auto root = Obj("Root", {Obj("Child")});
    // The path starts at a top object of the scene and gives each name down to the target.
    root["components"][0]["other"] = "Root/Child";
    WriteAsset("scenes/Test Scene A", {{"objects", {root}}});
    ASSERT_TRUE(SceneManager::LoadNow(0));
    GameObject* r = GameObject::Find("Root");
    auto* p = r->GetComponent<Probe>();
    ASSERT_TRUE(p->other);
    EXPECT_EQ(p->other->Name(), "Child");
    // The copy has its own Child. Its reference has to move over to that one, or changes made
    // through the copy would reach the original.
    GameObject& copy = GameObject::Instantiate(*r);
    auto* pc = copy.GetComponent<Probe>();
    ASSERT_TRUE(pc->other);
    EXPECT_NE(pc->other.Get(), p->other.Get());  // points into the copy
    EXPECT_TRUE(pc->other->GetTransform().IsChildOf(copy.GetTransform()));
}

TEST_F(Lifecycle, ReparentingKeepsWorldPose) {
    GameObject& a = GameObject::Create("A");
    a.GetTransform().SetPosition({1, 2, 3});
    a.GetTransform().SetEulerAngles({0, 90, 0});
    a.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& b = GameObject::Create("B");
    b.GetTransform().SetPosition({5, 0, 0});
    const glm::vec3 before = b.GetTransform().Position();
    // The world position stays, so the local values must change: under a parent scaled by 2, a
    // world scale of 1 needs a local scale of 0.5.
    b.GetTransform().SetParent(&a.GetTransform());
    EXPECT_NEAR(glm::distance(b.GetTransform().Position(), before), 0.0f, 1e-4f);
    EXPECT_NEAR(b.GetTransform().LossyScale().x, 1.0f, 1e-4f);
    // Leaving the parent must undo that without drifting, so the position is compared with the one
    // from before the first change.
    b.GetTransform().SetParent(nullptr);
    EXPECT_NEAR(glm::distance(b.GetTransform().Position(), before), 0.0f, 1e-4f);
}

// A follower of moves (the physics) is told of a tagged transform's changes
// and of its parents', once each until it takes the list, and never of a
// transform that is gone.
TEST_F(Lifecycle, TaggedTransformsListTheirMovesAndLeaveTheListWhenDestroyed) {
    GameObject& top = GameObject::Create("Top");
    GameObject& mid = GameObject::Create("Mid", &top.GetTransform());
    GameObject& tagged = GameObject::Create("Tagged", &mid.GetTransform());
    GameObject& other = GameObject::Create("Other");
    tagged.GetTransform().SetWatchTag(7);
    std::vector<Transform*> moved;
    // Creating and tagging may have listed moves already; taking them here starts the test with
    // nothing pending.
    Transform::TakeMoved(moved);
    top.GetTransform().SetPosition({1, 0, 0});
    top.GetTransform().SetPosition({2, 0, 0});
    other.GetTransform().SetPosition({1, 0, 0});  // nothing tagged at or below it
    tagged.GetTransform().SetLocalScale(glm::vec3(2.0f));
    Transform::TakeMoved(moved);
    // Top moved twice and is listed once, in the order of first change. Tagged is listed for its
    // own change of scale. Mid is not listed, although Top carried it along: an entry stands for a
    // transform that was itself changed, and the follower must look below it.
    EXPECT_EQ(moved, (std::vector<Transform*>{&top.GetTransform(), &tagged.GetTransform()}));
    // Moved under another parent, it marks that one too.
    tagged.GetTransform().SetParent(&other.GetTransform());
    Transform::TakeMoved(moved);
    other.GetTransform().SetPosition({3, 0, 0});
    mid.GetTransform().SetPosition({0, 1, 0});
    Transform::TakeMoved(moved);
    // Other now has the tagged transform below it, so its move is listed. Mid keeps its mark after
    // Tagged has left it, so a follower may hear of a move that no longer matters to it.
    EXPECT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0], &other.GetTransform());
    // Listed, then destroyed: off the list.
    other.GetTransform().SetPosition({4, 0, 0});
    // Tagged is now a child of Other and goes with it, so two transforms disappear while one of
    // them is on the list.
    GameObject::Destroy(other);
    TheWorld().FlushDestroyed();
    Transform::TakeMoved(moved);
    // The list holds plain pointers, so an entry for a destroyed transform would point at memory
    // that is gone.
    for (Transform* t : moved) EXPECT_NE(t->GetGameObject().Name(), "Other");
}

TEST(Transform, EulerRoundTripInEngineOrder) {
    const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 90, 0}, {45, 0, 270}, {350, 10, 5}};
    for (auto e : cases) {
        const glm::vec3 back = Transform::QuatToEuler(Transform::EulerToQuat(e));
        const glm::quat q1 = Transform::EulerToQuat(e), q2 = Transform::EulerToQuat(back);
        // Rotations are compared, not angles, because one rotation has several sets of Euler
        // angles: 350 degrees and -10 are the same turn. A quaternion and its negative are also
        // the same rotation, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    // z applied first, then x, then y: yaw 90 turns forward (+z) to +x.
    const glm::vec3 f = Transform::EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
}

TEST(EngineRun, SecondEngineWhileOneRunsFailsLoudly) {
    // A plain TEST without the fixture, because the fixture has an engine of its own and this one
    // would then be the second.
    Engine first({});
    EXPECT_THROW(Engine second({}), std::logic_error);
}

}  // namespace
}  // namespace ec

namespace ec {
namespace {

TEST_F(Lifecycle, SceneIncludesTemplatesWithOverridesAndInnerReferences) {
    auto part = Obj("Level", {Obj("Wax")});
    // The template names its own root "Level", while the scene includes it as "Level 1". The
    // reference has to be resolved inside the template, whatever the scene calls it.
    part["components"][0]["other"] = "Level/Wax";
    WriteAsset("Levels/Level 01", part);
    // Everything beside "template" replaces the template's own value: here the name, the active
    // flag and the position.
    WriteAsset("scenes/Test Scene A",
               {{"objects", {{{"name", "Root"},
                              {"children", {{{"template", "Levels/Level 01"}, {"name", "Level 1"}, {"active", false},
                                             {"position", {0, 0, 2}}}}}}}}});
    ASSERT_TRUE(SceneManager::LoadNow(0));
    Transform* level = GameObject::Find("Root")->GetTransform().Find("Level 1");
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->GetGameObject().ActiveSelf());
    EXPECT_EQ(level->LocalPosition().z, 2.0f);
    auto* p = level->GetGameObject().GetComponent<Probe>();
    // References are resolved in the inactive level too, so they are ready before anything in it
    // wakes.
    ASSERT_TRUE(p->other);
    EXPECT_EQ(p->other->Name(), "Wax");
    EXPECT_TRUE(p->other->GetTransform().IsChildOf(*level));
    EXPECT_TRUE(Take().empty());  // the level is inactive: nothing woke
}

// The merged tree of an include is kept between loads; a replaced template or
// scene document is a new one and is merged again.
TEST_F(Lifecycle, IncludesAreMergedAgainWhenATemplateOrTheSceneIsReplaced) {
    WriteAsset("Levels/Level 01", Obj("Level", {Obj("Wax")}));
    // Children listed beside an include are added after the template's own and do not replace
    // them.
    nlohmann::json scene = {{"objects", {{{"template", "Levels/Level 01"}, {"name", "Level 1"},
                                          {"position", {0, 0, 2}}, {"children", Array({Obj("Added")})}}}}};
    WriteAsset("scenes/Test Scene A", scene);
    auto children = [] {
        std::vector<std::string> names;
        for (Transform* c : GameObject::Find("Level 1")->GetTransform().Children()) names.push_back(c->GetGameObject().Name());
        return names;
    };
    // The second load would show "Added" twice if merging had written into the documents that are
    // kept.
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(SceneManager::LoadNow(0));
        EXPECT_EQ(children(), (std::vector<std::string>{"Wax", "Added"})) << "load " << load;
        EXPECT_EQ(GameObject::Find("Level 1")->GetTransform().LocalPosition().z, 2.0f);
    }
    // Just the template changes here while the scene document stays the same, so the kept merge
    // must depend on both. Further down the scene alone is replaced.
    Resources::Replace("Levels/Level 01", std::make_shared<const nlohmann::json>(Obj("Level", {Obj("Hair")})));
    ASSERT_TRUE(SceneManager::LoadNow(0));
    EXPECT_EQ(children(), (std::vector<std::string>{"Hair", "Added"}));
    scene["objects"][0]["position"] = {0, 0, 3};
    Resources::Replace("scenes/Test Scene A", std::make_shared<const nlohmann::json>(scene));
    ASSERT_TRUE(SceneManager::LoadNow(0));
    EXPECT_EQ(GameObject::Find("Level 1")->GetTransform().LocalPosition().z, 3.0f);
    EXPECT_EQ(children(), (std::vector<std::string>{"Hair", "Added"}));
}

// A group hidden in the scene with "deferChildren" is made and read at its
// first activation, and its components take the places in the dispatch order
// they would have had if built with the load.
class Revealer : public Component {
    EC_COMPONENT(Revealer)
public:
    Ref<GameObject> target;
    void Read(Fields& f) override { f("target", target); }
    // Shows its target from inside the update pass. The check on ActiveSelf means that it does so
    // once, as long as nobody hides the target again.
    void Update() override {
        g_log.push_back("Update S");
        if (target && !target->ActiveSelf()) target->SetActive(true);
    }
};
EC_REGISTER_COMPONENT(Revealer);

class DeferredChildren : public Lifecycle {
protected:
    // A, the level group (template "Levels/Level 01": Level > Wax, Hair), then `after`, then B.
    void Load(const nlohmann::json& level, const nlohmann::json& after = nullptr) {
        WriteAsset("Levels/Level 01", level);
        nlohmann::json objects = {Obj("A"), {{"template", "Levels/Level 01"}, {"name", "Group"}, {"active", false},
                                             {"deferChildren", true}}};
        if (!after.is_null()) objects.push_back(after);
        objects.push_back(Obj("B"));
        WriteAsset("scenes/Test Scene A", {{"objects", objects}});
        // A failed assertion in a helper ends the helper and not the test. The group then stays
        // null.
        ASSERT_TRUE(SceneManager::LoadNow(0));
        // The group is the second top object of the scene, after A; the call to at throws if fewer
        // were built.
        group = TheWorld().Roots(0).at(1);
    }
    // Gives the two children references that are hard to resolve late: one to the template's root
    // under a name the scene has replaced, and one out of the template to an object of the scene.
    nlohmann::json Level() {
        auto level = Obj("Level", {Obj("Wax"), Obj("Hair")});
        level["children"][0]["components"][0]["other"] = "Level";  // the template's own root
        level["children"][1]["components"][0]["other"] = "B";      // a top object made after the group
        return level;
    }
    // Null when the child is not built or has no Probe, so a test can ask before activation too.
    Probe* ProbeOf(const std::string& child) const {
        Transform* t = group->GetTransform().Find(child);
        return t ? t->GetGameObject().GetComponent<Probe>() : nullptr;
    }
    GameObject* group = nullptr;
};

TEST_F(DeferredChildren, AreBuiltAtFirstActivationInTheirLoadOrder) {
    Load(Level());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Awake A", "OnEnable A", "Awake B", "OnEnable B"}));
    EXPECT_EQ(group->GetTransform().ChildCount(), 0u);
    EXPECT_NE(group->GetComponent<Probe>(), nullptr);  // the group's own components are there from the load
    group->SetActive(true);
    // The children are built and woken inside the call to SetActive, parent first as in a load,
    // without waiting for a frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Awake Level", "OnEnable Level", "Awake Wax", "OnEnable Wax",
                                                "Awake Hair", "OnEnable Hair"}));
    ASSERT_TRUE(ProbeOf("Wax") && ProbeOf("Hair"));
    // "Level" leads to the group itself, which the scene calls "Group".
    EXPECT_EQ(ProbeOf("Wax")->other.Get(), group);
    EXPECT_EQ(ProbeOf("Hair")->other.Get(), GameObject::Find("B"));
    Frames(1);
    // The two orders differ. Starts follow the order of waking, so B comes before the level.
    // Updates follow the order of the scene data, so the level and its children run between A and
    // B.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Start A", "Start B", "Start Level", "Start Wax", "Start Hair",
                                                "Update A", "Update Level", "Update Wax", "Update Hair", "Update B"}));
    group->SetActive(false);
    group->SetActive(true);  // built once
    EXPECT_EQ(group->GetTransform().ChildCount(), 2u);
}

TEST_F(DeferredChildren, BadDataInThemIsOneErrorAtActivationAndTheGroupStaysEmpty) {
    auto level = Level();
    level["children"][0]["components"][0]["count"] = "three";
    Load(level);
    EXPECT_EQ(log::Count(log::Level::Error), 0);  // the load holds what it shows
    Take();
    group->SetActive(true);
    EXPECT_EQ(log::Count(log::Level::Error), 1);
    bool named = false;
    for (auto& l : trace::Captured())
        if (l["kind"] == "log") {
            const std::string m = l["message"];
            named = m.find("Level 01.json") != std::string::npos && m.find("Group/Wax") != std::string::npos &&
                    m.find("'count'") != std::string::npos;
        }
    EXPECT_TRUE(named);
    // The group's own Probe was read with the scene and wakes as usual; the failure concerns the
    // children alone.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Awake Level", "OnEnable Level"}));
    Frames(1);
    // Hair was good data, yet it is not there either: one bad child means that none of them are
    // kept.
    EXPECT_EQ(group->GetTransform().ChildCount(), 0u);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Start A", "Start B", "Start Level", "Update A", "Update Level", "Update B"}));
}

// Components placed before the one updating go on being visited once each.
TEST_F(DeferredChildren, ShownByAnUpdateTheFrameVisitsEveryOtherComponentOnce) {
    // S, which shows the group, stands after the group and before B, so the new components are put
    // in front of the one being updated.
    Load(Obj("Level", {Obj("Wax")}),
         {{"name", "S"}, {"components", {{{"type", "Revealer"}, {"target", "Group"}}}}});
    Take();
    Frames(1);
    // The level wakes in the middle of the pass. Its places are already behind S, so it gets no
    // update in this frame. The pass must also allow for the shift: counting on from the old index
    // would visit S again.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Start A", "Start B", "Update A", "Update S", "Awake Level",
                                                "OnEnable Level", "Awake Wax", "OnEnable Wax", "Update B"}));
    Frames(1);
    // From the next frame on the level is an ordinary part of the order: its Starts run first,
    // then the physics step, then the updates, with Level and Wax ahead of S.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Start Level", "Start Wax", "FixedUpdate A", "FixedUpdate Level",
                                                "FixedUpdate Wax", "FixedUpdate B", "Update A", "Update Level",
                                                "Update Wax", "Update S", "Update B"}));
}

// Preparing a scene before play builds and reads it as a load would, then
// leaves nothing behind: no object, no hook run, no error of its own.
TEST_F(Lifecycle, PreparingASceneLeavesNothingAndLeavesItsErrorsToTheLoad) {
    WriteAsset("scenes/Test Scene A", {{"objects", Array({Obj("Root", {Obj("Child")})})}});
    auto bad = Obj("Root");
    // Scene B cannot be read because of this value; Prepare meets it first and the load later.
    bad["components"][0]["count"] = "three";
    WriteAsset("scenes/Test Scene B", {{"objects", {bad}}});
    engine->Prepare(0);
    engine->Prepare(1);
    EXPECT_TRUE(TheWorld().Objects().empty());
    EXPECT_TRUE(Take().empty());
    // Preparing scene 1 ran into the bad count and logged nothing, which leaves the load to report
    // it, once.
    EXPECT_EQ(log::Count(log::Level::Error), 0);
    ASSERT_TRUE(SceneManager::LoadNow(0));
    // The load after preparing wakes the objects as if nothing had gone before, so preparing has
    // not used up their first Awake.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Awake Root", "OnEnable Root", "Awake Child", "OnEnable Child"}));
    EXPECT_FALSE(SceneManager::LoadNow(1));
    EXPECT_EQ(log::Count(log::Level::Error), 1);
}

// A template that does not parse is reported once, when the launch first reads
// it; the load then says only that it could not be read.
TEST_F(Lifecycle, AMalformedTemplateIsOneErrorThoughPreparedAndLoaded) {
    // Written as raw text because a json value cannot hold a document that does not parse.
    WriteAssetText("Levels/Broken", R"({"name": "Level", oops)");
    WriteAsset("scenes/Test Scene A", {{"objects", {{{"template", "Levels/Broken"}}}}});
    engine->Prepare(0);
    // A file that does not parse is reported while preparing, unlike the bad field in the test
    // above, which waits for the load.
    EXPECT_EQ(log::Count(log::Level::Error), 1);
    EXPECT_FALSE(SceneManager::LoadNow(0));
    // The one error added is about the include. A third would mean that the broken file had been
    // reported again.
    EXPECT_EQ(log::Count(log::Level::Error), 2);
}

}  // namespace
}  // namespace ec
