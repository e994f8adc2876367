/*
 * Keeps the score, the highscore and the custom threshold in one per-run state object and tells
 * listeners about changes. SetScore stores the new value first, so handlers that read Score()
 * already see it, then raises the custom threshold, the highscore beat and the score change in
 * that order. Initialize feeds the saved score through the same path, while Reset writes the state
 * directly and raises nothing.
 */
#include "framework/services/score/ScoreManager.h"

#include "engine/core/RunState.h"
#include "framework/core/FenworkSaveKeys.h"
#include "framework/core/SaveManager.h"

namespace ec::fw {
namespace {
void NoScoreChange(int, int) {}
void NoHighscoreBeat(int) {}
void NoCustomScoreBeat(float) {}

struct ScoreState {
    int score = 0;
    int highscore = 0;
    int customScoreStep = 0;
    float nextCustomScore = 0.0f;
    bool wasHighscoreBeaten = false;
    ScoreManager::ScoreChangeDelegate onScoreChange;
    ScoreManager::HighscoreBeatDelegate onHighscoreBeat;
    ScoreManager::CustomScoreBeatDelegate onCustomScoreBeat;
    ScoreState() {
        onScoreChange.Add(Callable<void(int, int)>::From<&NoScoreChange>());
        onHighscoreBeat.Add(Callable<void(int)>::From<&NoHighscoreBeat>());
        onCustomScoreBeat.Add(Callable<void(float)>::From<&NoCustomScoreBeat>());
    }
};
ScoreState& S() { return RunState::Get<ScoreState>(); }
}  // namespace

void ScoreManager::Initialize() {
    // On a fresh state the highscore is still 0 here, so restoring a saved score cannot count as
    // beating it. With the two loads swapped, a saved score above the saved highscore would raise
    // the beat at launch.
    SetScore(SaveManager::Load<int>(FenworkSaveKeys::Score, 0));
    S().highscore = SaveManager::Load<int>(FenworkSaveKeys::Highscore, 0);
}

int ScoreManager::Score() { return S().score; }

void ScoreManager::SetScore(int value) {
    auto& s = S();
    if (value == s.score) return;
    const int old = s.score;
    s.score = value;

    // One threshold per change: a jump over several passes them one change at a time.
    if (s.customScoreStep >= 1 && s.nextCustomScore < static_cast<float>(value)) {
        // With a step of 10 and the threshold at 0, a score of 5 moves the threshold to 10 in
        // silence; a later 12 announces 10 and moves it to 20. The test is strict, so a score of
        // exactly 10 does not pass 10.
        if (s.nextCustomScore > 0.0f) s.onCustomScoreBeat(s.nextCustomScore);
        s.nextCustomScore += static_cast<float>(s.customScoreStep);
    }
    // A highscore of 0 is no record to beat.
    if (value > s.highscore && !s.wasHighscoreBeaten && s.highscore >= 1) {
        s.wasHighscoreBeaten = true;
        s.onHighscoreBeat(value);
    }
    s.onScoreChange(value, value - old);
}

int ScoreManager::Highscore() { return S().highscore; }
void ScoreManager::SetHighscore(int value) { S().highscore = value; }
int ScoreManager::CustomScoreStep() { return S().customScoreStep; }
void ScoreManager::SetCustomScoreStep(int value) { S().customScoreStep = value; }
float ScoreManager::NextCustomScore() { return S().nextCustomScore; }
bool ScoreManager::WasHighscoreBeaten() { return S().wasHighscoreBeaten; }

void ScoreManager::Save() { SaveManager::Save<int>(FenworkSaveKeys::Score, S().score); }

// Leaves the custom threshold and the beaten flag as they are; ResetCustomScore puts the threshold
// back to 0.
void ScoreManager::Reset() {
    auto& s = S();
    if (s.score > s.highscore) {
        s.highscore = s.score;
        SaveManager::Save<int>(FenworkSaveKeys::Highscore, s.highscore);
    }
    s.score = 0;
    SaveManager::Save<int>(FenworkSaveKeys::Score, 0);
}

void ScoreManager::ResetCustomScore() { S().nextCustomScore = 0.0f; }

ScoreManager::ScoreChangeDelegate& ScoreManager::OnScoreChange() { return S().onScoreChange; }
ScoreManager::HighscoreBeatDelegate& ScoreManager::OnHighscoreBeat() { return S().onHighscoreBeat; }
ScoreManager::CustomScoreBeatDelegate& ScoreManager::OnCustomScoreBeat() { return S().onCustomScoreBeat; }

}  // namespace ec::fw
