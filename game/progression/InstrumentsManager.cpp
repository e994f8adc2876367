/*
 * Tracks how far the player is towards the next instrument, and maps instruments to element kinds.
 * Progress is a step in openInstrumentsOrder plus the levels completed within that step.
 * LevelIncrement adds a level, GetNexInstrumentPercent compares the count with the step's span,
 * and OpenNextInstrument moves to the next step and starts the count again. InitData must run
 * first: it loads and repairs the saved step and loads the target asset that the lookups search.
 */
#include "game/progression/InstrumentsManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "catalogs/ResourceCatalog.h"
#include "game/core/SaveKeys.h"
#include "framework/core/SaveManager.h"

namespace ec::game {
namespace {
using fw::SaveManager;

struct InstrumentsState {
    InstrumentType nextToOpen = InstrumentsManager::openInstrumentsOrder[0];
    bool allOpen = false;
    // Moves in step with nextInstrumentOrderIndex: this one indexes newInstrumentLevelIndex, the
    // other openInstrumentsOrder.
    int nextInstrumentIndex = 0;
    int nextInstrumentOrderIndex = 0;
    // Levels completed since the last unlock; maxLevelNextInstrument is how many the current step
    // needs.
    int deltaLevel = 0;
    int maxLevelNextInstrument = 0;
    float currentNextInstrumentPercent = 0.0f;
    // Held here for as long as the state lives, because InstrumentEarElementTargets hands out a
    // reference into it.
    std::shared_ptr<const InstrumentEarElementTargetsData> targets;
};
InstrumentsState& S() { return RunState::Get<InstrumentsState>(); }
// Lets InstrumentEarElementTargets return a reference even without the asset; the lookups then
// find nothing and give None.
const std::vector<InstrumentEarElementTarget> kNoTargets;

constexpr int kUnlocks = static_cast<int>(InstrumentsManager::openInstrumentsOrder.size());

int OrderIndexOf(InstrumentType t) {
    for (int i = 0; i < kUnlocks; ++i)
        if (InstrumentsManager::openInstrumentsOrder[static_cast<std::size_t>(i)] == t) return i;
    // Never a valid step, so an instrument outside the order has no say in the repair.
    return -1;
}

// The three saved values name the same unlock step. An edited or damaged save
// can make them disagree or leave the instrument order; take the step that at
// least two of them name, else the earliest one that is a step at all (an
// unlock is shown again rather than skipped).
void RepairUnlockStep(InstrumentsState& s) {
    const int witnesses[] = {s.nextInstrumentIndex, s.nextInstrumentOrderIndex, OrderIndexOf(s.nextToOpen)};
    const auto valid = [](int i) { return i >= 0 && i < kUnlocks; };
    if (valid(witnesses[0]) && witnesses[0] == witnesses[1] && witnesses[1] == witnesses[2]) return;
    int step = -1;
    // Looks for two equal, valid values. Saved 2, 1 and an instrument at position 1 give step 1:
    // the 2 has no partner, the other two agree.
    for (int a = 0; a < 3 && step < 0; ++a)
        for (int b = a + 1; b < 3; ++b)
            if (valid(witnesses[a]) && witnesses[a] == witnesses[b]) step = witnesses[a];
    // No pair agrees, so the smallest valid value wins: 2, 1 and 0 would give 0. If none is valid,
    // the first step is used.
    if (step < 0)
        for (int w : witnesses)
            if (valid(w) && (step < 0 || w < step)) step = w;
    if (step < 0) step = 0;
    const InstrumentType next = InstrumentsManager::openInstrumentsOrder[static_cast<std::size_t>(step)];
    log::Error("saved unlock progress disagrees (NII {}, NIOI {}, NTOIT {}); going on from NII {}, NIOI {}, NTOIT {}",
               s.nextInstrumentIndex, s.nextInstrumentOrderIndex, NameOf(s.nextToOpen), step, step, NameOf(next));
    // All three are rewritten together in memory; the save keeps its old values until
    // OpenNextInstrument stores a new step.
    s.nextInstrumentIndex = step;
    s.nextInstrumentOrderIndex = step;
    s.nextToOpen = next;
}
}  // namespace

void InstrumentsManager::Initialize() { InitData(); }

// Number of levels to complete during step i. Thresholds are shown level numbers, which start at
// 1, hence the - 1 for the first: a threshold of 4 is reached after 3 levels. Later steps take the
// difference, so thresholds 4 and 8 give spans 3 and 4. Past the end it is 0.
int InstrumentsManager::Span(int i) {
    if (i <= 0) return newInstrumentLevelIndex[0] - 1;
    if (i >= static_cast<int>(newInstrumentLevelIndex.size())) return 0;
    return newInstrumentLevelIndex[static_cast<std::size_t>(i)] - newInstrumentLevelIndex[static_cast<std::size_t>(i - 1)];
}

void InstrumentsManager::InitData() {
    auto& s = S();
    s.nextToOpen = SaveManager::Load<InstrumentType>(SaveKeys::NextToOpenInstrumentType, openInstrumentsOrder[0]);
    s.nextInstrumentOrderIndex = SaveManager::Load<int>(SaveKeys::NextInstrumentOrderIndex, 0);
    s.nextInstrumentIndex = SaveManager::Load<int>(SaveKeys::NextInstrumentIndex, 0);
    s.allOpen = SaveManager::Load<bool>(SaveKeys::AllInstrumentOpen, false);
    s.deltaLevel = SaveManager::Load<int>(SaveKeys::DeltaLevel, 0);
    // Has to come before Span below, which would otherwise be taken from an unrepaired index.
    RepairUnlockStep(s);
    if (s.deltaLevel < 0) {
        log::Error("saved levels towards the next unlock (DL) is {}; going on from 0", s.deltaLevel);
        s.deltaLevel = 0;
    }
    s.targets = catalogs::ResourceCatalog::InstrumentEarElementTargetsData().Load();
    if (!s.targets) log::Error("without the instrument targets asset no element kind has an instrument");
    s.maxLevelNextInstrument = Span(s.nextInstrumentIndex);
}

const std::vector<InstrumentEarElementTarget>& InstrumentsManager::InstrumentEarElementTargets() {
    return S().targets ? S().targets->InstrumentEarElementTargets() : kNoTargets;
}

InstrumentType InstrumentsManager::GetInstrumentTypeByElement(EarElementType e) {
    for (const auto& t : InstrumentEarElementTargets())
        if (t.EarElementType == e) return t.InstrumentType;
    return InstrumentType::None;
}

EarElementType InstrumentsManager::GetEarElementTypeByInstrument(InstrumentType i) {
    for (const auto& t : InstrumentEarElementTargets())
        if (t.InstrumentType == i) return t.EarElementType;
    return EarElementType::None;
}

void InstrumentsManager::LevelIncrement() {
    auto& s = S();
    // With nothing left to unlock the count stays still.
    if (s.allOpen) return;
    s.deltaLevel++;
    SaveManager::Save<int>(SaveKeys::DeltaLevel, s.deltaLevel);
}

// One level of a span of 4 gives 25. The result is not capped: while a due unlock has not been
// opened, further levels take it above 100.
float InstrumentsManager::GetNexInstrumentPercent() {
    auto& s = S();
    // A span of 0 only exists once everything is open; report "due" then.
    s.currentNextInstrumentPercent = s.maxLevelNextInstrument > 0
                                         ? static_cast<float>(s.deltaLevel) / static_cast<float>(s.maxLevelNextInstrument) * 100.0f
                                         : 100.0f;
    return s.currentNextInstrumentPercent;
}

void InstrumentsManager::OpenNextInstrument() {
    auto& s = S();
    if (s.allOpen) return;
    s.nextInstrumentIndex++;
    s.nextInstrumentOrderIndex++;
    s.deltaLevel = 0;
    SaveManager::Save<int>(SaveKeys::DeltaLevel, 0);
    // Tested against the thresholds but used to index openInstrumentsOrder as well, so the two
    // arrays must have the same length.
    if (s.nextInstrumentIndex < static_cast<int>(newInstrumentLevelIndex.size())) {
        s.nextToOpen = openInstrumentsOrder[static_cast<std::size_t>(s.nextInstrumentOrderIndex)];
        s.maxLevelNextInstrument = Span(s.nextInstrumentIndex);
        SaveManager::Save<InstrumentType>(SaveKeys::NextToOpenInstrumentType, s.nextToOpen);
        SaveManager::Save<int>(SaveKeys::NextInstrumentIndex, s.nextInstrumentIndex);
        SaveManager::Save<int>(SaveKeys::NextInstrumentOrderIndex, s.nextInstrumentOrderIndex);
    } else {
        // The saved step and type stay at the last instrument, so the three values still agree on
        // the next load; this flag alone marks the end.
        s.allOpen = true;
        SaveManager::Save<bool>(SaveKeys::AllInstrumentOpen, true);
    }
}

// Rebuilds the progress from the level number alone, as if each unlock had been opened as soon as
// it was due. Nothing is saved.
void InstrumentsManager::ProgressAsAtLevel(int uiLevelIndex) {
    auto& s = S();
    int step = 0;
    // With spans 3 and 4, level 6 means 5 completed levels: the first span leaves 2, which is less
    // than 4, so the result is step 1 with 2 of 4 levels done.
    int since = std::max(0, uiLevelIndex - 1);  // levels completed
    while (step < kUnlocks && since >= Span(step)) since -= Span(step++);
    // The step bound in the loop matters here: past the last unlock Span gives 0, and the loop
    // would otherwise never end.
    s.allOpen = step >= kUnlocks;
    s.nextInstrumentIndex = step;
    s.nextInstrumentOrderIndex = step;
    // Once everything is open the last instrument stays named, as OpenNextInstrument leaves it.
    s.nextToOpen = openInstrumentsOrder[static_cast<std::size_t>(std::min(step, kUnlocks - 1))];
    s.deltaLevel = s.allOpen ? 0 : since;
    s.maxLevelNextInstrument = Span(step);
}

InstrumentType InstrumentsManager::NextToOpenInstrumentType() { return S().nextToOpen; }
bool InstrumentsManager::AllInstrumentOpen() { return S().allOpen; }
int InstrumentsManager::MaxLevelNextInstrument() { return S().maxLevelNextInstrument; }
int InstrumentsManager::DeltaLevel() { return S().deltaLevel; }
int InstrumentsManager::NextInstrumentIndex() { return S().nextInstrumentIndex; }

}  // namespace ec::game
