// One rank of the ranking service: a settings asset under "Ranking System".
// `targetPoints` is the cumulative total of rank points at which this rank is
// left for the next one. `rankSprite` is the resource path of its image.
// Idle in this game: no rule of the game gives rank points (docs/architecture.md, "Idle in this game").
#pragma once
#include <string>
#include "engine/scene/Fields.h"

namespace ec::fw {

class RankSettings {
public:
    void Read(Fields& f) {
        f("rankName", rankName);
        f("rankSprite", rankSprite);
        f("targetPoints", targetPoints);
    }

    const std::string& RankName() const { return rankName; }
    void SetRankName(std::string v) { rankName = std::move(v); }
    const std::string& RankSprite() const { return rankSprite; }
    void SetRankSprite(std::string v) { rankSprite = std::move(v); }
    int TargetPoints() const { return targetPoints; }
    void SetTargetPoints(int v) { targetPoints = v; }

private:
    std::string rankName;
    std::string rankSprite;
    int targetPoints = 0;
};

}  // namespace ec::fw
