/*
 * Checks the object pool against small templates and two scenes written as test assets. A launch
 * writes the settings, initializes the pool, loads the first scene and runs a frame, after which
 * the tests request copies, switch them on and off, and advance frames. Whether a copy may be
 * handed out depends on its active state and on the frame in which a request last saw it, so the
 * exact number of frames between steps matters. The pool belongs to the loaded scene and is filled
 * again after a change. Bad or missing settings must still leave a pool that makes copies on
 * demand.
 */
#include <gtest/gtest.h>
#include <set>
#include <string>
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/pooling/PoolingManager.h"
#include "tests/support/EngineFixture.h"

namespace ec::fw {
namespace {

// Shared by all probes and kept between tests of one run, which is why SetUp puts it back to zero.
int g_awakes = 0;

class PoolTestProbe : public Component {
    EC_COMPONENT(PoolTestProbe)
public:
    void Awake() override { ++g_awakes; }
};
// The Spark asset names this component by its type, so it has to be registered before the template
// is turned into objects.
EC_REGISTER_COMPONENT(PoolTestProbe);

class Pooling : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_awakes = 0;
        WriteAsset("Effects/Spark", {{"name", "Spark"}, {"components", {{{"type", "PoolTestProbe"}}}},
                                     {"children", {{{"name", "Glow"}}}}});
        WriteAsset("Effects/Smoke", {{"name", "Smoke"}});
        WriteAsset("scenes/Test Scene A", {{"objects", {{{"name", "Room Thing"}}}}});
        WriteAsset("scenes/Test Scene B", {{"objects", {{{"name", "Ear Thing"}}}}});
    }
    void Launch(const nlohmann::json& settings) {
        // The settings must be on disk before the pool is initialized, and the pool initialized
        // before the scene is loaded, as the copies live in that scene.
        WriteAsset("Pooling System/Settings", settings);
        PoolingManager::Initialize();
        ASSERT_TRUE(SceneManager::LoadNow(0));
        Frames(1);  // requests are made during frames (copies made at launch have their mark at 0)
    }
    void LaunchWithThreeSparks() {
        // The empty second entry is there on purpose: an entry that names no template is skipped
        // without a message and must not disturb the one before it.
        Launch({{"objectsToPool", {{{"objectToPool", "Effects/Spark"}, {"minimumPooledAmount", 3}}, nlohmann::json::object()}}});
    }
    static const ObjectTemplate& Spark() { return *Resources::LoadTemplate("Effects/Spark"); }
    // Counts the copies that are resting: still existing, switched off, and directly under the
    // pool's container. A copy moved to another parent is not counted, even when inactive.
    static int InactiveCopies(const ObjectTemplate& t) {
        int n = 0;
        for (const auto& e : PoolingManager::PooledObjects(t))
            if (e.PooledInstance() && !e.PooledInstance()->ActiveSelf() &&
                &e.PooledInstance()->GetTransform().Parent()->GetGameObject() == &PoolingManager::PoolContainer()->GetGameObject())
                ++n;
        return n;
    }
};

TEST_F(Pooling, ThePoolIsPrefilledAtLaunchAndRebuiltOnEverySceneChange) {
    LaunchWithThreeSparks();
    Transform* first = PoolingManager::PoolContainer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(InactiveCopies(Spark()), 3);
    EXPECT_EQ(first->ChildCount(), 3u);
    EXPECT_EQ(g_awakes, 0);  // copies are made inactive: nothing of theirs has run
    EXPECT_EQ(first->GetGameObject().SceneHandle(), 0);

    // A copy in use when the scene goes is not carried over.
    PoolingManager::GetPooledObject(Spark()).SetActive(true);
    // The change is only queued here and carried out in the next frame, unlike LoadNow, so the
    // container must be read after Frames(1).
    SceneManager::LoadScene(1);
    Frames(1);
    Transform* second = PoolingManager::PoolContainer();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetGameObject().SceneHandle(), 1);
    // One copy was active when the scene went, so three resting copies can only come from a fresh
    // fill.
    EXPECT_EQ(InactiveCopies(Spark()), 3);
    EXPECT_EQ(PoolingManager::PooledObjects(Spark()).size(), 3u);
    // The pool knows just its current container, so the world itself is searched by name for one
    // left over from the old scene.
    int containers = 0;
    for (auto& o : TheWorld().Objects())
        if (o->Name() == PoolingManager::kContainerName) ++containers;
    EXPECT_EQ(containers, 1);

    SceneManager::LoadScene(0);
    Frames(1);
    EXPECT_EQ(PoolingManager::PoolContainer()->GetGameObject().SceneHandle(), 0);
    EXPECT_EQ(InactiveCopies(Spark()), 3);
    EXPECT_EQ(log::Count(log::Level::Error), 0);
}

TEST_F(Pooling, AGivenBackCopyIsReusedFromTheSecondFrameAfterItIsSeen) {
    LaunchWithThreeSparks();
    // All waits below count from this frame. With f = 10, the copy given back is refused in frames
    // 10 and 11 and handed out again in 12.
    const long long f = Time::FrameCount();
    GameObject& a = PoolingManager::GetPooledObject(Spark());
    a.SetActive(true);
    a.SetActive(false);  // given back in frame f
    GameObject& b = PoolingManager::GetPooledObject(Spark());  // sees `a` in frame f
    EXPECT_NE(&b, &a);
    b.SetActive(true);

    Frames(1);  // f + 1
    ASSERT_EQ(Time::FrameCount(), f + 1);
    GameObject& c = PoolingManager::GetPooledObject(Spark());
    c.SetActive(true);
    GameObject& d = PoolingManager::GetPooledObject(Spark());  // every old copy busy or waiting: a new one
    d.SetActive(true);
    EXPECT_EQ((std::set<GameObject*>{&a, &b, &c, &d}).size(), 4u);
    // Three copies were prefilled: one waits and two are in use, so the request for d had to add a
    // fourth entry.
    EXPECT_EQ(PoolingManager::PooledObjects(Spark()).size(), 4u);

    Frames(1);  // f + 2
    GameObject& e = PoolingManager::GetPooledObject(Spark());
    EXPECT_EQ(&e, &a);
    EXPECT_FALSE(e.ActiveSelf());
    // Switching it on leaves d as the only copy that can be free, so the last check cannot be met
    // by another one.
    e.SetActive(true);

    // A copy made on demand needs no wait: given back, it is taken at the next request.
    d.SetActive(false);
    EXPECT_EQ(&PoolingManager::GetPooledObject(Spark()), &d);
}

TEST_F(Pooling, TwoRequestsInOneFrameWithTheFirstStillActiveGetTwoCopies) {
    LaunchWithThreeSparks();
    GameObject& first = PoolingManager::GetPooledObject(Spark());
    first.SetActive(true);
    GameObject& second = PoolingManager::GetPooledObject(Spark());
    EXPECT_NE(&first, &second);
    // A copy handed out but never activated is still out: not handed out twice.
    EXPECT_NE(&PoolingManager::GetPooledObject(Spark()), &second);
}

TEST_F(Pooling, ATemplateOutsideTheSettingsGetsItsFirstCopyOnDemand) {
    LaunchWithThreeSparks();
    const ObjectTemplate& smoke = *Resources::LoadTemplate("Effects/Smoke");
    EXPECT_TRUE(PoolingManager::PooledObjects(smoke).empty());
    GameObject& copy = PoolingManager::GetPooledObject(smoke);
    EXPECT_EQ(copy.Name(), "Smoke");
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_EQ(copy.GetTransform().Parent(), PoolingManager::PoolContainer());
    EXPECT_EQ(PoolingManager::PooledObjects(smoke).size(), 1u);
    // Unlike a prefilled copy, one made on demand is offered again until the caller activates it.
    // Two callers that both wait to activate it would share the same object.
    EXPECT_EQ(&PoolingManager::GetPooledObject(smoke), &copy);  // never handed out, still free
}

TEST_F(Pooling, AnObjectReadFromATemplateSharesThatTemplatesPool) {
    LaunchWithThreeSparks();
    // This object stands in the scene outside the pool. The request finds the pool through the
    // template it came from, and the size staying at 3 shows a prefilled copy was used.
    GameObject& placed = GameObject::Instantiate(Spark());
    GameObject& copy = PoolingManager::GetPooledObject(placed);
    EXPECT_EQ(copy.GetTransform().Parent(), PoolingManager::PoolContainer());
    EXPECT_EQ(PoolingManager::PooledObjects(Spark()).size(), 3u);
}

TEST_F(Pooling, ACopyDestroyedBySomeoneElseIsDroppedNotHandedOut) {
    LaunchWithThreeSparks();
    GameObject& doomed = PoolingManager::GetPooledObject(Spark());
    doomed.SetActive(true);
    GameObject::Destroy(doomed);
    // Three frames are enough for the destruction to be carried out and for the wait of copies
    // seen earlier to pass.
    Frames(3);
    for (int i = 0; i < 3; ++i) {
        GameObject& g = PoolingManager::GetPooledObject(Spark());
        EXPECT_FALSE(g.IsDestroyed());
        g.SetActive(true);
    }
    // Two copies survived and one was made to serve the third request. With the dead entry kept,
    // the size would be 4.
    EXPECT_EQ(PoolingManager::PooledObjects(Spark()).size(), 3u);
}

TEST_F(Pooling, ACopyDestroyedThisFrameIsNotHandedOut) {
    LaunchWithThreeSparks();
    Frames(2);
    // Every copy is free; each is destroyed in turn, and asked for in the same frame.
    for (int i = 0; i < 3; ++i) {
        GameObject* doomed = nullptr;
        // Each match overwrites the last, so the resting copy furthest back in the list is the one
        // destroyed.
        for (const auto& e : PoolingManager::PooledObjects(Spark()))
            if (GameObject* o = e.PooledInstance(); o && !o->ActiveSelf()) doomed = o;
        ASSERT_NE(doomed, nullptr);
        GameObject::Destroy(*doomed);
        GameObject& g = PoolingManager::GetPooledObject(Spark());
        EXPECT_NE(&g, doomed);
        EXPECT_FALSE(g.IsDestroyed());
        // The copy just handed out was never activated, so after two frames its wait is over and
        // it counts as free for the next round.
        Frames(2);
    }
}

TEST_F(Pooling, MissingOrBadSettingsLeaveAnEmptyPoolThatStillServes) {
    struct Case {
        const char* what;
        nlohmann::json settings;  // null: no settings file
        int warnings, errors;
    };
    const Case cases[] = {
        {"missing file", nullptr, 1, 0},
        {"unknown template", {{"objectsToPool", {{{"objectToPool", "Effects/Nothing"}, {"minimumPooledAmount", 2}}}}}, 1, 1},
        {"negative amount", {{"objectsToPool", {{{"objectToPool", "Effects/Spark"}, {"minimumPooledAmount", -1}}}}}, 0, 1},
        {"empty entries only", {{"objectsToPool", {nlohmann::json::object(), {{"objectToPool", ""}}}}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets its own engine, so no container or copy of the previous case can be
        // counted. The asset root is set again for the new engine.
        engine.reset();
        engine = std::make_unique<Engine>(EngineConfig{{"Test Scene A", "Test Scene B"}});
        Resources::SetRoot(assets);
        // Cleared after the engine is built and before the pool reads its settings, so the counts
        // hold this case's messages.
        log::ResetCounts();
        if (c.settings.is_null()) std::filesystem::remove(assets / "Pooling System/Settings.json");
        else WriteAsset("Pooling System/Settings", c.settings);
        PoolingManager::Initialize();
        ASSERT_TRUE(SceneManager::LoadNow(0));
        EXPECT_EQ(log::Count(log::Level::Warn), c.warnings);
        EXPECT_EQ(log::Count(log::Level::Error), c.errors);
        EXPECT_EQ(PoolingManager::PoolContainer()->ChildCount(), 0u);
        // Even where Spark's own entry was refused, a request still makes a copy and returns it
        // inactive.
        EXPECT_FALSE(PoolingManager::GetPooledObject(Spark()).ActiveSelf());
    }
}

}  // namespace
}  // namespace ec::fw
