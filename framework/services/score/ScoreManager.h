// The player's score and highscore, kept between runs ("TMP_S", "TMP_H"), with
// a custom step threshold and three notifications: every change of the score,
// the first time in a run the score passes the highscore, and each custom
// threshold passed. The score is saved only by Save() and Reset(); the
// highscore only rises in Reset(). Nothing here decides how points are earned.
// Idle in this game: no rule of the game gives points (docs/architecture.md, "Idle in this game").
#pragma once
#include "engine/core/Multicast.h"

namespace ec::fw {

class ScoreManager {
public:
    using ScoreChangeDelegate = Multicast<int /*score*/, int /*deltaScore*/>;
    using HighscoreBeatDelegate = Multicast<int /*highscore*/>;
    using CustomScoreBeatDelegate = Multicast<float /*customScore*/>;

    // Launch initializer (depends on PubSubManager): the saved score through
    // the setter (so OnScoreChange runs), then the saved highscore directly.
    static void Initialize();

    static int Score();
    // Runs the change algorithm: thresholds, highscore beat, OnScoreChange.
    static void SetScore(int value);
    static int Highscore();
    static void SetHighscore(int value);
    // Below 1 the custom thresholds are off.
    static int CustomScoreStep();
    static void SetCustomScoreStep(int value);
    static float NextCustomScore();
    static bool WasHighscoreBeaten();

    static void Save();
    // A score above the highscore becomes the highscore (saved); the score
    // drops to 0 without a notification and 0 is saved.
    static void Reset();
    static void ResetCustomScore();

    // Each starts with a do-nothing handler; handlers run in the order added.
    static ScoreChangeDelegate& OnScoreChange();
    static HighscoreBeatDelegate& OnHighscoreBeat();
    static CustomScoreBeatDelegate& OnCustomScoreBeat();
};

}  // namespace ec::fw
