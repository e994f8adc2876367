// The game's debug options: their names, categories and order, "Add" through
// the currency setter, "Set" only publishing, and "Reset Game" leaving every
// saved value at its default on the next launch (two runs, one data folder).
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "app/GameRun.h"
#include "debug/DebugOptions.h"
#include "engine/audio/AudioDevice.h"
#include "engine/main/Application.h"
#include "engine/main/Engine.h"
#include "framework/core/FenworkCore.h"
#include "framework/core/FenworkSaveKeys.h"
#include "framework/core/PubSubManager.h"
#include "framework/core/SaveManager.h"
#include "framework/core/events/FrameworkEvents.h"
#include "framework/services/audio/AudioManager.h"
#include "framework/services/currency/GameCurrencyManager.h"
#include "framework/services/offline/OfflineManager.h"
#include "framework/services/ranking/RankingManager.h"
#include "framework/services/score/ScoreManager.h"
#include "game/core/SaveKeys.h"
#include "platform/debugconsole/DebugConsole.h"
#include "tests/platform/save/SaveTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace ec::game {
namespace {

using platform::DebugConsole;

// Brings up just the two managers that the options act on: the currency manager behind "Add" and
// the event hub behind "Set".
class DebugOptionsTest : public test::EngineFixture {
protected:
    void SetUp() override {
        // The base fixture goes first and the options last, so the managers are running before any
        // option can be pressed. LaunchServices below keeps the same order.
        EngineFixture::SetUp();
        fw::PubSubManager::Initialize();
        fw::GameCurrencyManager::Initialize();
        DebugOptions::OnStartup();
    }
};

TEST_F(DebugOptionsTest, TheOptionsAsTheConsoleShowsThem) {
    // A deliberate second call, since SetUp has already made one. A repeated registration would
    // show up as extra rows.
    DebugOptions::OnStartup();
    struct Row {
        std::string category, name;
        int priority;
        bool action;
    };
    std::vector<Row> rows;
    // Ordered() sorts by priority across categories, so Money and Level interleave: 1, 2, 5, 6.
    for (const auto* o : DebugConsole::Options().Ordered())
        rows.push_back({o->info.category, o->info.displayName, o->info.sortPriority, o->IsAction()});
    const std::vector<Row> expected = {{"General", "Reset Game (Requires Restart)", 0, true},
                                       {"Money", "MoneyAmount", 1, false},
                                       {"Level", "Level", 2, false},
                                       {"Money", "Add", 5, true},
                                       {"Level", "Set", 6, true},
                                       {"Screenshots", "Capture Screenshots", 10, true},
                                       {"Privacy", "Send Analytics", 20, false}};
    // Fatal on a mismatch, because the loop indexes both lists with the same counter.
    ASSERT_EQ(rows.size(), expected.size()) << "registered once, however often OnStartup runs";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].category, expected[i].category);
        EXPECT_EQ(rows[i].name, expected[i].name);
        EXPECT_EQ(rows[i].priority, expected[i].priority);
        EXPECT_EQ(rows[i].action, expected[i].action);
    }
    // Each category appears once, at the place of its first option: Money comes before Level
    // because MoneyAmount has priority 1 and Level has 2.
    EXPECT_EQ(DebugConsole::Options().Categories(), (std::vector<std::string>{"General", "Money", "Level", "Screenshots", "Privacy"}));
}

TEST_F(DebugOptionsTest, AddGoesThroughTheCurrencySetter) {
    fw::GameCurrencyManager::SetCurrencyAmount(50);
    // "Name=value" sets a field, while a bare name such as "Add" runs an action.
    ASSERT_TRUE(DebugConsole::Press("MoneyAmount=100"));
    ASSERT_TRUE(DebugConsole::Press("Add"));
    EXPECT_EQ(fw::GameCurrencyManager::CurrencyAmount(), 150.0f);
    // The fallback of -1 cannot be mistaken for a real amount, so 150 proves that the value was
    // stored.
    EXPECT_EQ(fw::SaveManager::Load<float>(fw::FenworkSaveKeys::CurrencyAmount, -1), 150.0f);
    fw::GameCurrencyManager::SetCurrencyMultiplier(2);
    DebugConsole::Press("Add");
    // The multiplier applies to the amount added, not to the total: 150 + 100 * 2 = 350.
    EXPECT_EQ(fw::GameCurrencyManager::CurrencyAmount(), 350.0f);
    // More than the 350 held, so the result would be negative without the lower limit.
    DebugOptions::Current().MoneyAmount = -1000;
    DebugConsole::Press("Add");
    EXPECT_EQ(fw::GameCurrencyManager::CurrencyAmount(), 0.0f) << "never below 0";
}

TEST_F(DebugOptionsTest, SetOnlyPublishesTheLevel) {
    std::vector<int> published;
    fw::PubSubManager::RegisterListener<fw::LevelSetEvent>(
        fw::ParameterizedAction<fw::LevelSetEvent>::Lambda(&published, [&](fw::LevelSetEvent e) { published.push_back(e.Level); }));
    DebugOptions::Current().Level = 12;
    EXPECT_TRUE(DebugConsole::Press("Set"));
    // Comparing the whole vector also checks that the event went out exactly once.
    EXPECT_EQ(published, std::vector<int>{12});
    // Neither level key may appear, because the option only announces the level and leaves saving
    // to others.
    EXPECT_FALSE(fw::SaveManager::Exists(game::SaveKeys::LoadLevelIndex));
    EXPECT_FALSE(fw::SaveManager::Exists(game::SaveKeys::UILevelIndex));
}

TEST_F(DebugOptionsTest, TheLevelFieldFollowsTheLevelBeingPlayed) {
    // The pointer is fetched once and reused: ValueText() reads the field's current value at each
    // call, so it follows the changes below.
    const platform::Option* level = DebugConsole::Options().Find("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->ValueText(), "1");
    ASSERT_TRUE(DebugConsole::Press("Level=9"));
    EXPECT_EQ(level->ValueText(), "9");
    // The event's flag is tried both ways with the same level number. The field takes 6 from the
    // first publish, and the second must not move it.
    fw::PubSubManager::Publish(fw::LevelCompleteEvent{true, 6});
    EXPECT_EQ(level->ValueText(), "6");
    fw::PubSubManager::Publish(fw::LevelCompleteEvent{false, 6});
    EXPECT_EQ(level->ValueText(), "6");
}

TEST(DebugOptionsRun, TheLevelFieldShowsTheLevelARunOpensAt) {
    testing_support::TempFolder dir;
    app::Options o;
    o.headless = true;
    o.dataDir = dir.path.string();
    // Different from the 1 the field shows in the test above, so reading 5 means the run itself
    // filled it in.
    o.startLevel = 5;
    app::GameRun run(o, std::nullopt);
    ASSERT_TRUE(run.Launch());
    const platform::Option* level = DebugConsole::Options().Find("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->ValueText(), "5");
}

TEST_F(DebugOptionsTest, PropertyChangedOnlyWhenAsked) {
    std::vector<std::string> names;
    int bindings = 0;
    DebugOptions& d = DebugOptions::Current();
    d.OnPropertyChanged("Level");  // no listener yet: nothing to call, no failure
    d.PropertyChanged.Add(Callable<void(DebugOptions&, std::string_view)>::Lambda(
        &names, [&](DebugOptions&, std::string_view n) { names.emplace_back(n); }));
    d.BindingChanged().Add(Callable<void(std::string_view)>::Lambda(&bindings, [&](std::string_view) { ++bindings; }));
    // Neither a direct write nor one through the console announces itself; only an explicit
    // OnPropertyChanged call does.
    d.MoneyAmount = 5;
    DebugConsole::Press("Level=3");
    EXPECT_TRUE(names.empty());
    d.OnPropertyChanged("MoneyAmount");
    EXPECT_EQ(names, std::vector<std::string>{"MoneyAmount"});
    // The one explicit call reaches both events, PropertyChanged with the object and the name, and
    // BindingChanged with the name alone. The total of 1 also covers the two writes above.
    EXPECT_EQ(bindings, 1);
}

// Every saved value the game and the framework know, by key.
std::vector<std::string> AllKeys() {
    using fw::FenworkSaveKeys;
    using game::SaveKeys;
    // The reset test looks only at the keys listed here, so a new saved value has to be added to
    // be covered. The last two are prefixes completed with a sample upgrade name, since such keys
    // exist per upgrade.
    return {std::string(SaveKeys::LoadLevelIndex),          std::string(SaveKeys::UILevelIndex),
            std::string(SaveKeys::MaxLevelDone),            std::string(SaveKeys::NextToOpenInstrumentType),
            std::string(SaveKeys::NextInstrumentIndex),     std::string(SaveKeys::NextInstrumentOrderIndex),
            std::string(SaveKeys::AllInstrumentOpen),       std::string(SaveKeys::DeltaLevel),
            std::string(SaveKeys::CharacterIndexToSpawn),   std::string(FenworkSaveKeys::Score),
            std::string(FenworkSaveKeys::Highscore),        std::string(FenworkSaveKeys::IsMuted),
            std::string(FenworkSaveKeys::IsVibrationOn),    std::string(FenworkSaveKeys::CurrencyAmount),
            std::string(FenworkSaveKeys::CurrentRankIndex), std::string(FenworkSaveKeys::CurrentRankPoints),
            std::string(FenworkSaveKeys::LastStoreReviewDisplayTime), std::string(FenworkSaveKeys::LastTimeOnline),
            std::string(FenworkSaveKeys::UpgradePrefix) + "speed",
            std::string(FenworkSaveKeys::UpgradeLockedStatePrefix) + "speed"};
}

// A launch of the services this test touches, over the data folder.
void LaunchServices(const std::filesystem::path& dir) {
    // The store is opened before the services that keep their values in it, and the options are
    // registered last, once the managers they act on are running.
    fw::SaveManager::Open(dir);
    AudioDevice::Configure(AudioOutput::Off);
    fw::FenworkCore::CreateManagersBehavioursHolder();
    fw::PubSubManager::Initialize();
    fw::ScoreManager::Initialize();
    fw::RankingManager::Initialize();
    fw::OfflineManager::Initialize();
    fw::GameCurrencyManager::Initialize();
    fw::AudioManager::Initialize();
    DebugOptions::OnStartup();
}

TEST(DebugOptionsReset, TheNextLaunchFindsEveryKeyAtItsDefault) {
    testing_support::TempFolder dir;
    {
        // The inner block ends this engine before the second launch creates its own, so only the
        // data folder links the two.
        Engine engine(EngineConfig{{"Test Scene A"}});
        LaunchServices(dir.path);
        // A filler that makes every key exist, whatever type its owner uses. Only its presence
        // matters; the calls below then store real values over some of them.
        for (const std::string& key : AllKeys()) fw::SaveManager::Save<std::int32_t>(key, 7);
        fw::SaveManager::Save<bool>(fw::FenworkSaveKeys::IsMuted, true);
        fw::ScoreManager::SetScore(90);
        fw::ScoreManager::Reset();
        fw::AudioManager::Mute();
        fw::GameCurrencyManager::SetCurrencyAmount(500);
        fw::OfflineManager::ProcessGoToOfflineAction();
        // Written out before the reset, so the button has to remove stored values and not just
        // pending ones.
        fw::SaveManager::Flush();

        ASSERT_TRUE(DebugConsole::Press("Reset Game (Requires Restart)"));
        EXPECT_TRUE(Application::IsQuitRequested());
        // A service that saved again during this frame or while closing would bring its key back,
        // and the second launch would find it.
        engine.Frame(1.0f / 60.0f);  // the rest of the frame it was pressed in
        fw::SaveManager::Close();     // the app's quit drains the store
    }
    {
        Engine engine(EngineConfig{{"Test Scene A"}});
        // The keys are checked before any service starts, so a default written at launch cannot be
        // taken for a leftover. LaunchServices then opens the same folder again.
        fw::SaveManager::Open(dir.path);
        for (const std::string& key : AllKeys()) EXPECT_FALSE(fw::SaveManager::Exists(key)) << key;
        LaunchServices(dir.path);
        // The quit request belonged to the first run and must not end this one.
        EXPECT_FALSE(Application::IsQuitRequested());
        EXPECT_EQ(fw::ScoreManager::Score(), 0);
        EXPECT_EQ(fw::ScoreManager::Highscore(), 0);
        EXPECT_FALSE(fw::AudioManager::IsMuted());
        EXPECT_EQ(fw::GameCurrencyManager::CurrencyAmount(), 0.0f);
        EXPECT_EQ(fw::OfflineManager::OfflineTime(), 0.0f);
        EXPECT_EQ(fw::RankingManager::CurrentRankIndex(), 0);
        fw::SaveManager::Close();
    }
}

}  // namespace
}  // namespace ec::game
