// Score: the change algorithm (thresholds one per change, the first highscore
// beat of a run, deltas), saving only in Save/Reset, and launch restoring.
#include <utility>
#include <vector>
#include <gtest/gtest.h>
#include "framework/core/FenworkSaveKeys.h"
#include "framework/core/SaveManager.h"
#include "framework/services/score/ScoreManager.h"
#include "tests/support/EngineFixture.h"

namespace ec::fw {
namespace {

// Records what the score manager announces, in three lists, while tests set scores, reset and
// relaunch. SetUp() initializes before it subscribes, so the lists start empty. The handlers
// outlive a second Initialize(), which the launch test relies on to see the restored score
// announced. The score changes only in memory until Save() or Reset() writes it, so tests that
// look at the save go through one of these.
class ScoreTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ScoreManager::Initialize();
        ScoreManager::OnScoreChange().Add(Callable<void(int, int)>::Lambda(this, [this](int s, int d) { changes.push_back({s, d}); }));
        ScoreManager::OnHighscoreBeat().Add(Callable<void(int)>::Lambda(this, [this](int h) { beats.push_back(h); }));
        ScoreManager::OnCustomScoreBeat().Add(Callable<void(float)>::Lambda(this, [this](float c) { custom.push_back(c); }));
    }
    std::vector<std::pair<int, int>> changes;
    std::vector<int> beats;
    std::vector<float> custom;
};

// Each change passes at most one threshold, however far the score jumps. At 450 the thresholds
// 200, 300 and 400 are all behind the score, but only 200 is announced; 300 and 400 follow with
// the next two changes. The expected lists are cumulative, and each score differs from the one
// before because an unchanged score is not a change.
TEST_F(ScoreTest, CustomThresholdsPassOnePerChange) {
    ScoreManager::SetCustomScoreStep(100);
    const std::pair<int, std::vector<float>> steps[] = {{1, {}}, {150, {100}}, {450, {100, 200}}, {460, {100, 200, 300}}, {470, {100, 200, 300, 400}}};
    for (const auto& [score, expected] : steps) {
        ScoreManager::SetScore(score);
        EXPECT_EQ(custom, expected) << "after " << score;
    }
    EXPECT_EQ(ScoreManager::NextCustomScore(), 500.0f);
    ScoreManager::ResetCustomScore();
    EXPECT_EQ(ScoreManager::NextCustomScore(), 0.0f);
}

// No step was set here, so even a jump to 500 announces nothing and there is no next threshold.
TEST_F(ScoreTest, ThresholdsOffBelowAStepOfOne) {
    ScoreManager::SetScore(500);
    EXPECT_TRUE(custom.empty());
    EXPECT_EQ(ScoreManager::NextCustomScore(), 0.0f);
}

TEST_F(ScoreTest, SameValueRaisesNothingAndLoweringGivesANegativeDelta) {
    ScoreManager::SetScore(30);
    ScoreManager::SetScore(30);
    ScoreManager::SetScore(10);
    // Three sets give two entries, as the second 30 is ignored. The last delta is 10 - 30 = -20.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{30, 30}, {10, -20}}));
    // Score changes alone are not saved.
    EXPECT_FALSE(SaveManager::Exists(FenworkSaveKeys::Score));
}

TEST_F(ScoreTest, HighscoreIsBeatenOncePerRunAndZeroIsNoRecord) {
    ScoreManager::SetScore(5);
    EXPECT_TRUE(beats.empty()) << "a highscore of 0 is never beaten";
    ScoreManager::SetHighscore(50);
    ScoreManager::SetScore(60);
    ScoreManager::SetScore(70);
    // The event carries the new score, 60, and not the old record of 50. 70 is also above 50 but
    // comes later in the same run.
    EXPECT_EQ(beats, std::vector<int>{60});
    EXPECT_EQ(ScoreManager::Highscore(), 50) << "only Reset raises the highscore";
    ScoreManager::Reset();
    // Reset() moved the highscore up to 70, so 100 is a new record. It stays unannounced because
    // Reset() does not clear the mark that a record was beaten.
    ScoreManager::SetScore(100);
    EXPECT_EQ(beats, std::vector<int>{60}) << "still beaten in this run, also after Reset";
}

TEST_F(ScoreTest, ResetKeepsTheBestAndSavesWithoutNotifying) {
    ScoreManager::SetHighscore(50);
    ScoreManager::SetScore(80);
    // Removes the entry for 80, so the list shows only what Reset() raises.
    changes.clear();
    ScoreManager::Reset();
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(ScoreManager::Score(), 0);
    EXPECT_EQ(ScoreManager::Highscore(), 80);
    EXPECT_EQ(SaveManager::Load<int>(FenworkSaveKeys::Highscore, -1), 80);
    EXPECT_EQ(SaveManager::Load<int>(FenworkSaveKeys::Score, -1), 0);
    // A lower score leaves the saved highscore alone.
    SaveManager::Delete(FenworkSaveKeys::Highscore);
    ScoreManager::SetScore(20);
    ScoreManager::Reset();
    EXPECT_FALSE(SaveManager::Exists(FenworkSaveKeys::Highscore));
}

// The score passes through the setter while the highscore is still 0, which counts as no record.
// In the other order 40 would beat the loaded 10 and a record would be announced at each such
// launch.
TEST_F(ScoreTest, LaunchRestoresThroughTheSetterThenTheHighscore) {
    SaveManager::Save<int>(FenworkSaveKeys::Score, 40);
    SaveManager::Save<int>(FenworkSaveKeys::Highscore, 10);
    // Makes the starting score 0 so that the restored 40 is a change of exactly 40.
    ScoreManager::SetScore(0);
    changes.clear();
    ScoreManager::Initialize();
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{40, 40}}));
    EXPECT_TRUE(beats.empty()) << "the highscore is loaded after the score";
    EXPECT_EQ(ScoreManager::Highscore(), 10);
    ScoreManager::Save();
    EXPECT_EQ(SaveManager::Load<int>(FenworkSaveKeys::Score, -1), 40);
}

}  // namespace
}  // namespace ec::fw
