// The social settings asset ("Social System/Settings"): the leaderboard's
// name, for a leaderboard service this game does not connect.
// Idle in this game: no leaderboard service (docs/architecture.md, "Idle in this game").
#pragma once
#include <string>
#include "engine/scene/Fields.h"

namespace ec::fw {

class SocialSettings {
public:
    void Read(Fields& f) { f("leaderboardName", leaderboardName); }
    const std::string& LeaderboardName() const { return leaderboardName; }

private:
    std::string leaderboardName;
};

}  // namespace ec::fw
