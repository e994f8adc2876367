// Ranks: rank-ups across several ranks in one gain, points that never drop,
// completion rates, index clamping, the saved index winning at launch, and
// the folder read in target order.
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/core/Log.h"
#include "framework/core/FenworkSaveKeys.h"
#include "framework/core/SaveManager.h"
#include "framework/services/ranking/RankingManager.h"
#include "tests/support/EngineFixture.h"

namespace ec::fw {
namespace {

// Tests how points turn into ranks. Each case writes its rank assets first, because Initialize()
// reads the folder, and then sets point totals and reads back index, rates and saves. Points and
// index are saved separately, so a launch has to reconcile the two. The handler is added after
// Initialize(), so `rankUps` lists only ranks reached by later gains.
class RankingTest : public test::EngineFixture {
protected:
    // Targets 10, 30, 60; file names out of order on purpose.
    void WriteRanks() {
        // Sorted by file name the third rank would come first, so a list in name order fails the
        // tests that expect "First" at index 0.
        WriteAsset("Ranking System/A Third", {{"rankName", "Third"}, {"targetPoints", 60}});
        WriteAsset("Ranking System/B First", {{"rankName", "First"}, {"targetPoints", 10}});
        WriteAsset("Ranking System/C Second", {{"rankName", "Second"}, {"targetPoints", 30}});
    }
    void Launch() {
        RankingManager::Initialize();
        RankingManager::OnRankUp().Add(
            Callable<void(const RankSettings&)>::Lambda(this, [this](const RankSettings& r) { rankUps.push_back(r.RankName()); }));
    }
    std::vector<std::string> rankUps;
};

// A rank's target is the total needed to leave it. 35 points pass the 10 of "First" and the 30 of
// "Second", so two ranks are entered, and the event names the rank entered, not the one left.
TEST_F(RankingTest, ABigGainAnnouncesEveryRankLowestFirst) {
    WriteRanks();
    Launch();
    ASSERT_EQ(RankingManager::RanksCount(), 3);
    EXPECT_EQ(RankingManager::GetRankSettingsByIndex(0)->RankName(), "First") << "ranks follow their targets";
    RankingManager::SetCurrentRankPoints(35);
    EXPECT_EQ(rankUps, (std::vector<std::string>{"Second", "Third"}));
    EXPECT_EQ(RankingManager::CurrentRankIndex(), 2);
    EXPECT_TRUE(RankingManager::CurrentRankIsLastRank());
    // On the last rank the rate is simply 1, although 35 is still short of that rank's target of
    // 60.
    EXPECT_EQ(RankingManager::CurrentRankCompletionRate(), 1.0f);
    EXPECT_EQ(RankingManager::CurrentRankSettings()->RankName(), "Third");
    EXPECT_EQ(SaveManager::Load<int>(FenworkSaveKeys::CurrentRankPoints, -1), 35);
    EXPECT_EQ(SaveManager::Load<int>(FenworkSaveKeys::CurrentRankIndex, -1), 2);
    // Past the last target nothing more rises.
    RankingManager::SetCurrentRankPoints(1000);
    EXPECT_EQ(rankUps.size(), 2u);
}

TEST_F(RankingTest, PointsNeverDropAndALowerValueSavesNothing) {
    WriteRanks();
    Launch();
    RankingManager::SetCurrentRankPoints(20);
    // The key is deleted so that a write by the next call would show. Reading the old value back
    // could not tell "not saved" from "saved again".
    SaveManager::Delete(FenworkSaveKeys::CurrentRankPoints);
    RankingManager::SetCurrentRankPoints(5);
    EXPECT_EQ(RankingManager::CurrentRankPoints(), 20);
    EXPECT_FALSE(SaveManager::Exists(FenworkSaveKeys::CurrentRankPoints));
}

TEST_F(RankingTest, CompletionRatesOnEachRank) {
    WriteRanks();
    Launch();
    RankingManager::SetCurrentRankPoints(5);
    // On the first rank the count starts from 0: 5 of 10 points.
    EXPECT_FLOAT_EQ(RankingManager::CurrentRankCompletionRate(), 0.5f);
    EXPECT_FLOAT_EQ(RankingManager::RanksTotalCompletionRate(), 0.0f);
    RankingManager::SetCurrentRankPoints(20);
    EXPECT_EQ(RankingManager::CurrentRankIndex(), 1);
    EXPECT_FLOAT_EQ(RankingManager::CurrentRankCompletionRate(), 0.5f);  // (20-10)/(30-10)
    // The total rate counts finished ranks only, here one of three. Progress inside the present
    // rank adds nothing to it.
    EXPECT_FLOAT_EQ(RankingManager::RanksTotalCompletionRate(), 1.0f / 3.0f);
}

// An index outside the list gives the nearest end, so callers get a null rank only when the list
// is empty.
TEST_F(RankingTest, LookupsClampToTheList) {
    WriteRanks();
    Launch();
    EXPECT_EQ(RankingManager::GetRankSettingsByIndex(-5)->RankName(), "First");
    EXPECT_EQ(RankingManager::GetRankSettingsByIndex(99)->RankName(), "Third");
}

// Launch brings back two saved values that may disagree. The index decides, so a player whose
// points would no longer earn the rank, for example after targets were raised, keeps it.
TEST_F(RankingTest, TheSavedIndexWinsOverTheLoopAtLaunchAndStaysInTheList) {
    WriteRanks();
    // 5 points reach no rank from 0; the saved index still places the player on rank 1.
    SaveManager::Save<int>(FenworkSaveKeys::CurrentRankPoints, 5);
    SaveManager::Save<int>(FenworkSaveKeys::CurrentRankIndex, 1);
    Launch();
    EXPECT_EQ(RankingManager::CurrentRankIndex(), 1);
    EXPECT_EQ(RankingManager::CurrentRankSettings()->RankName(), "Second");
    EXPECT_TRUE(rankUps.empty());
    // Rank-ups from there go on from the saved rank.
    RankingManager::SetCurrentRankPoints(30);
    EXPECT_EQ(rankUps, std::vector<std::string>{"Third"});

    // A saved index beyond the list (ranks removed by an update) is kept inside it.
    SaveManager::Save<int>(FenworkSaveKeys::CurrentRankIndex, 7);
    // Cleared so that the single warning counted below comes from the Initialize() that pulls
    // index 7 back to 2.
    log::ResetCounts();
    RankingManager::Initialize();
    EXPECT_EQ(RankingManager::CurrentRankIndex(), 2);
    EXPECT_EQ(RankingManager::CurrentRankSettings()->RankName(), "Third");
    EXPECT_EQ(log::Count(log::Level::Warn), 1);
}

TEST_F(RankingTest, WithoutRanksNothingBreaks) {
    // Writing any asset makes the test use its own assets in place of the shipped ones. Without
    // this line the shipped rank would load and the list would not be empty.
    WriteAsset("Unrelated/Settings", nlohmann::json::object());
    Launch();
    RankingManager::SetCurrentRankPoints(50);
    EXPECT_TRUE(rankUps.empty());
    EXPECT_EQ(RankingManager::CurrentRankSettings(), nullptr);
    EXPECT_EQ(RankingManager::GetRankSettingsByIndex(3), nullptr);
    // With no ranks the rate would be a division by a count of 0; it is given as 0 instead.
    EXPECT_EQ(RankingManager::RanksTotalCompletionRate(), 0.0f);
    EXPECT_EQ(RankingManager::CurrentRankCompletionRate(), 0.0f);
}

// Nothing is written, so this reads the shipped folder. It has to be changed together with those
// assets when a rank is added or renamed.
TEST_F(RankingTest, TheShippedDefaultRankLoads) {
    Launch();
    ASSERT_EQ(RankingManager::RanksCount(), 1);
    EXPECT_EQ(RankingManager::CurrentRankSettings()->RankName(), "Intern");
    EXPECT_EQ(log::Count(log::Level::Error), 0);
}

}  // namespace
}  // namespace ec::fw
