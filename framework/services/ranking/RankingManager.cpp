/*
 * Moves the player up a sorted list of ranks as points grow. New points are saved first, then a
 * loop advances the rank index one step at a time, saving it and notifying for each rank reached.
 * Points, index and the current rank's settings live in shared run state, and the index is clamped
 * to the list whenever it is set. Initialize must load and sort the ranks before it restores the
 * progress, because both the climb and the clamp depend on them.
 */
#include "framework/services/ranking/RankingManager.h"

#include <algorithm>
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/scene/Resources.h"
#include "framework/core/FenworkResourcesPaths.h"
#include "framework/core/FenworkSaveKeys.h"
#include "framework/core/SaveManager.h"

namespace ec::fw {
namespace {
void NoRankUp(const RankSettings&) {}

struct RankingState {
    std::vector<std::shared_ptr<RankSettings>> ranks;
    int currentRankPoints = 0;
    int currentRankIndex = 0;
    std::shared_ptr<RankSettings> currentRankSettings;
    RankingManager::RankUpDelegate onRankUp;
    RankingState() { onRankUp.Add(Callable<void(const RankSettings&)>::From<&NoRankUp>()); }
};
RankingState& S() { return RunState::Get<RankingState>(); }

// With 3 ranks, 5 becomes 2 and -1 becomes 0. The empty list is handled apart because std::clamp
// needs an upper bound no smaller than the lower one.
int ClampIndex(int index) {
    const int count = static_cast<int>(S().ranks.size());
    return count == 0 ? 0 : std::clamp(index, 0, count - 1);
}
}  // namespace

void RankingManager::Initialize() {
    auto& s = S();
    s.ranks = Resources::LoadAll<RankSettings>(FenworkResourcesPaths::Ranks);
    // Ascending targets are what IsRankIncrement and the completion rate rely on. The stable sort
    // keeps ranks with equal targets in their loaded order.
    std::stable_sort(s.ranks.begin(), s.ranks.end(),
                     [](const auto& a, const auto& b) { return a->TargetPoints() < b->TargetPoints(); });
    if (s.ranks.empty()) log::Warn("ranking: no rank assets under \"{}\"; ranks stay off", FenworkResourcesPaths::Ranks);

    // Runs the climb from index 0 and saves each index reached, so the load below reads that
    // index. If no rank is gained here, it reads the one saved earlier.
    SetCurrentRankPoints(SaveManager::Load<int>(FenworkSaveKeys::CurrentRankPoints, 0));
    const int saved = SaveManager::Load<int>(FenworkSaveKeys::CurrentRankIndex, 0);
    if (!s.ranks.empty() && saved != ClampIndex(saved))
        log::Warn("ranking: the saved rank index {} is outside the {} ranks; using {}", saved, s.ranks.size(), ClampIndex(saved));
    SetCurrentRankIndex(saved);
    s.currentRankSettings = GetRankSettingsByIndex(s.currentRankIndex);
}

int RankingManager::CurrentRankPoints() { return S().currentRankPoints; }

void RankingManager::SetCurrentRankPoints(int value) {
    auto& s = S();
    if (value < s.currentRankPoints) return;  // rank points never decrease
    // Equal points skip the save but still go through the loop below.
    if (value != s.currentRankPoints) {
        SaveManager::Save<int>(FenworkSaveKeys::CurrentRankPoints, value);
        s.currentRankPoints = value;
    }
    // One call can pass several ranks: with targets 10, 25 and 50, going from 0 to 30 points
    // raises two notices and stops at index 2, the last rank.
    while (IsRankIncrement()) {
        SetCurrentRankIndex(s.currentRankIndex + 1);
        s.currentRankSettings = s.ranks[static_cast<std::size_t>(s.currentRankIndex)];
        // A copy of the handle: a handler may change the current rank again.
        const std::shared_ptr<RankSettings> reached = s.currentRankSettings;
        // Points, index and settings are already updated here, so a handler that adds points
        // continues the climb from the new rank, and the loop then tests the resulting state.
        s.onRankUp(*reached);
    }
}

int RankingManager::CurrentRankIndex() { return S().currentRankIndex; }

// Does not touch CurrentRankSettings; both callers in this class set it themselves right
// afterwards.
void RankingManager::SetCurrentRankIndex(int value) {
    S().currentRankIndex = ClampIndex(value);
    SaveManager::Save<int>(FenworkSaveKeys::CurrentRankIndex, S().currentRankIndex);
}

std::shared_ptr<RankSettings> RankingManager::CurrentRankSettings() { return S().currentRankSettings; }
void RankingManager::SetCurrentRankSettings(std::shared_ptr<RankSettings> settings) {
    S().currentRankSettings = std::move(settings);
}

bool RankingManager::IsRankIncrement() {
    const auto& s = S();
    // This test also protects the indexing below when there are no ranks. The last rank's own
    // target is never compared.
    if (CurrentRankIsLastRank()) return false;
    return s.currentRankPoints >= s.ranks[static_cast<std::size_t>(s.currentRankIndex)]->TargetPoints();
}

int RankingManager::RanksCount() { return static_cast<int>(S().ranks.size()); }

float RankingManager::RanksTotalCompletionRate() {
    if (RanksCount() == 0) return 0.0f;
    // Counts the ranks left behind, so the last of 4 ranks gives 0.75.
    return static_cast<float>(S().currentRankIndex) / static_cast<float>(RanksCount());
}

float RankingManager::CurrentRankCompletionRate() {
    const auto& s = S();
    if (s.ranks.empty()) return 0.0f;
    if (CurrentRankIsLastRank()) return 1.0f;
    const float target = static_cast<float>(s.ranks[static_cast<std::size_t>(s.currentRankIndex)]->TargetPoints());
    const float previous =
        s.currentRankIndex == 0 ? 0.0f : static_cast<float>(s.ranks[static_cast<std::size_t>(s.currentRankIndex - 1)]->TargetPoints());
    // A rank whose target equals the previous one is complete on entry (no 0/0).
    if (target - previous <= 0.0f) return 1.0f;
    // Progress within the current rank only: with targets 10, 25 and 50, 16 points at index 1 give
    // (16 - 10) / (25 - 10) = 0.4.
    return (static_cast<float>(s.currentRankPoints) - previous) / (target - previous);
}

// With no ranks this compares 0 with -1 and is true, so an empty list counts as being at the last
// rank.
bool RankingManager::CurrentRankIsLastRank() { return S().currentRankIndex >= RanksCount() - 1; }

// An index out of range gives the nearest end of the list; null comes back only when there are no
// ranks.
std::shared_ptr<RankSettings> RankingManager::GetRankSettingsByIndex(int index) {
    if (S().ranks.empty()) return nullptr;
    return S().ranks[static_cast<std::size_t>(ClampIndex(index))];
}

const std::vector<std::shared_ptr<RankSettings>>& RankingManager::Ranks() { return S().ranks; }

RankingManager::RankUpDelegate& RankingManager::OnRankUp() { return S().onRankUp; }

}  // namespace ec::fw
