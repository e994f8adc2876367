// The leaderboard entry point. No leaderboard service is connected in this
// game: both operations do nothing. Started at launch after ScoreManager.
// Idle in this game: no leaderboard service (docs/architecture.md, "Idle in this game").
#pragma once

namespace ec::fw {

class SocialManager {
public:
    // Launch initializer (depends on ScoreManager); nothing to set up.
    static void Initialize() {}
    static void ShowLeaderboards(int score) {}
};

}  // namespace ec::fw
