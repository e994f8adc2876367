// Rank points that only grow ("TMP_CRP"), the ranks loaded from the folder
// "Ranking System" with cumulative point targets, the current rank
// ("TMP_CRI"), completion rates for a progress display, and a notification on
// every rank gained. Ranks are ordered by their targets (equal targets keep
// file-name order), so the folder's file names need not follow the ranks.
// Without any rank asset the service stays at "no rank": nothing rises, the
// rates are 0 and CurrentRankSettings is null. Not here: how points are earned.
// Idle in this game: no rule of the game gives rank points (docs/architecture.md, "Idle in this game").
#pragma once
#include <memory>
#include <vector>
#include "engine/core/Multicast.h"
#include "framework/services/ranking/RankSettings.h"

namespace ec::fw {

class RankingManager {
public:
    using RankUpDelegate = Multicast<const RankSettings& /*rankSettings*/>;

    // Launch initializer (depends on PubSubManager): loads the ranks, then the
    // saved points through the setter (rank-ups from rank 0), then the saved
    // index, which takes precedence (kept inside the list).
    static void Initialize();

    static int CurrentRankPoints();
    // Lower values are ignored; a new value is saved, then every rank it
    // reaches is entered and announced, lowest first.
    static void SetCurrentRankPoints(int value);
    static int CurrentRankIndex();
    // Stores and saves the index (kept inside the list).
    static void SetCurrentRankIndex(int value);
    static std::shared_ptr<RankSettings> CurrentRankSettings();
    static void SetCurrentRankSettings(std::shared_ptr<RankSettings> settings);

    static bool IsRankIncrement();
    static int RanksCount();
    static float RanksTotalCompletionRate();
    static float CurrentRankCompletionRate();
    static bool CurrentRankIsLastRank();
    // Clamped to the list; null only when there are no ranks.
    static std::shared_ptr<RankSettings> GetRankSettingsByIndex(int index);
    static const std::vector<std::shared_ptr<RankSettings>>& Ranks();

    // Starts with a do-nothing handler; handlers run in the order added.
    static RankUpDelegate& OnRankUp();
};

}  // namespace ec::fw
