/*
 * Checks how managers are started from a launch registry and where their behaviour objects live.
 * InitializeManagers receives entries with an owner, the owners it depends on and an initializer,
 * and the tests pass initializers that record their owner, so the recorded list shows the order.
 * The last test creates the persistent holder first and then a behaviour, which must end up as a
 * child of it.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "app/LaunchRegistry.h"
#include "framework/core/FenworkCore.h"
#include "tests/support/EngineFixture.h"

namespace ec::fw {
namespace {

// The game's launch registry, with each initializer replaced by a recorder.
std::vector<InitializeOnLaunch> RecordingRegistry(std::vector<std::string>& ran) {
    // Works on a copy, so owners and dependencies are the real ones while no real manager starts.
    std::vector<InitializeOnLaunch> r = app::LaunchRegistry();
    // The owner's name is copied into each lambda, but ran is held by reference and must outlive
    // the returned registry.
    for (auto& e : r) e.initialize = [&ran, n = e.owner] { ran.push_back(n); };
    return r;
}

class Bootstrap : public test::EngineFixture {};

TEST_F(Bootstrap, TheGamesRegistryRunsInTheDocumentedOrder) {
    std::vector<std::string> ran;
    const auto registry = app::LaunchRegistry();
    ASSERT_EQ(registry.size(), 19u);
    EXPECT_EQ(registry.front().owner, "EarLevelManager");
    // SocialManager names ScoreManager as a dependency, and in the expected order below
    // ScoreManager comes directly before it.
    EXPECT_EQ(registry[6].owner, "SocialManager");
    EXPECT_EQ(registry[6].Dependencies, std::vector<std::string>{"ScoreManager"});
    EXPECT_EQ(registry[9].owner, "PubSubManager");
    FenworkCore::InitializeManagers(RecordingRegistry(ran));
    // This is not the registry's order: PubSubManager stands at index 9 and runs first, while
    // EarLevelManager stands at index 0 and runs tenth. A new or moved registry entry means
    // updating this list and the size above.
    const std::vector<std::string> expected{
        "PubSubManager", "InstrumentsManager", "SceneLocationManager", "VibrationManager", "UpgradesManager",
        "StoreReviewManager", "ScoreManager", "SocialManager", "RankingManager", "EarLevelManager",
        "PoolingManager", "OfflineManager", "InputManager", "FadeGameManager", "GameCurrencyManager",
        "CreativeManager", "AudioManager", "AppMetricaManager", "FacebookManager"};
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(log::Count(log::Level::Error), 0);
}

TEST_F(Bootstrap, SmallRegistriesAndMutualDependency) {
    std::vector<std::string> ran;
    auto entry = [&ran](std::string n, std::vector<std::string> d) {
        return InitializeOnLaunch{n, std::move(d), [&ran, n] { ran.push_back(n); }};
    };
    FenworkCore::InitializeManagers({});
    // B is not in the registry, and A still runs.
    FenworkCore::InitializeManagers({entry("A", {"B"})});
    EXPECT_EQ(ran, std::vector<std::string>{"A"});
    ran.clear();
    // Drops earlier lines, so the message found below comes from the mutual dependency.
    trace::ClearCaptured();
    // A cycle of two is reported as one error, yet both initializers run, in registry order.
    FenworkCore::InitializeManagers({entry("First", {"Second"}), entry("Second", {"First"})});
    EXPECT_EQ(ran, (std::vector<std::string>{"First", "Second"}));
    ASSERT_EQ(log::Count(log::Level::Error), 1);
    std::string message;
    for (auto& l : trace::Captured())
        if (l["kind"] == "log") message = l["message"];
    EXPECT_EQ(message, "Reciprocal Interdependence between First and Second");
}

TEST_F(Bootstrap, FailingInitializerEndsTheBootstrapThere) {
    std::vector<std::string> ran;
    std::vector<InitializeOnLaunch> r{{"A", {}, [&] { ran.push_back("A"); }},
                                      {"B", {}, [] { throw std::runtime_error("broken"); }},
                                      {"C", {}, [&] { ran.push_back("C"); }}};
    // The exception passes through to the caller, and C, which comes after the failing B, is not
    // started.
    EXPECT_THROW(FenworkCore::InitializeManagers(r), std::runtime_error);
    EXPECT_EQ(ran, std::vector<std::string>{"A"});
}

// The component name given to the macro differs from the class name, and the object name checked
// below is built from the macro's one.
class Dummy : public Component {
    EC_COMPONENT(PubSubManagerBehaviourLike)
};

TEST_F(Bootstrap, BehavioursLiveUnderOnePersistentHolder) {
    EXPECT_EQ(FenworkCore::BehaviourObjectName("PubSubManagerBehaviour"), "Pub Sub Manager Behaviour");
    // A space goes before each capital except the first; digits and underscores get none, so B_
    // stays together.
    EXPECT_EQ(FenworkCore::BehaviourObjectName("A1B_CdE"), "A1 B_ Cd E");
    FenworkCore::CreateManagersBehavioursHolder();
    FenworkCore::InitializeManagerBehaviour<Dummy>();
    GameObject* holder = GameObject::Find("Systems Managers Behaviours");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->SceneHandle(), World::kPersistentScene);
    // Must hold before GetChild(0) is used, hence an assertion that ends the test.
    ASSERT_EQ(holder->GetTransform().ChildCount(), 1u);
    EXPECT_EQ(holder->GetTransform().GetChild(0)->GetGameObject().Name(), "Pub Sub Manager Behaviour Like");
}

}  // namespace
}  // namespace ec::fw
