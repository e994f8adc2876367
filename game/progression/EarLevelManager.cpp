/*
 * Keeps the level progression and runs the turns of the level being played, all in one LevelState.
 * A level is set up by one AddElementsTypes call per element kind, then AllElementSpawned sorts
 * the instruments and starts the first turn. EarElementCollected counts a kind down and passes the
 * turn on at zero; when no kind is left the level is completed, saved and announced. LevelFailed
 * ends it early without progress. Initialize has to run before this, to load the saved indices.
 */
#include "game/progression/EarLevelManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "framework/core/PubSubManager.h"
#include "framework/core/SaveManager.h"
#include "framework/core/events/FrameworkEvents.h"
#include "framework/utilities/CustomExtensions.h"
#include "game/core/SaveKeys.h"
#include "game/core/events/EarEvents.h"
#include "game/progression/ActivatePanelEvent.h"
#include "game/progression/InstrumentEarElementTargetsData.h"
#include "game/progression/InstrumentsManager.h"

namespace ec::game {
namespace {
using fw::PubSubManager;
using fw::SaveManager;

struct LevelState {
    InstrumentType currentInstrumentType = InstrumentType::None;
    EarElementType currentEarElementTypeForInstr = EarElementType::None;
    bool backFromGameLevel = false;
    // Starts true, as if the last level had been won; only LevelFailed makes it false.
    bool levelDone = true;
    Ref<InstrumentStateController> currentInstrument;
    Ref<GameObject> currentEarElementParent;
    // Zero-based index of the level to load, while uiLevelIndex counts from 1. They part after the
    // last level: the load index becomes random and the shown number keeps rising.
    int loadLevelIndex = 0;
    int uiLevelIndex = 1;
    std::vector<InstrumentType> instrumentTypesForLevel;
    // Index of the next turn to start, not of the one running.
    int currentElementTypeIndex = 0;
    bool maxLevelDone = false;
    // Elements left per kind. A finished kind stays in the map at 0, so the map's size remains the
    // number of turns in the level.
    std::map<EarElementType, int> levelElementsTypes;
};
LevelState& S() { return RunState::Get<LevelState>(); }
}  // namespace

void EarLevelManager::Initialize() { InitData(); }

void EarLevelManager::InitData() {
    auto& s = S();
    s.loadLevelIndex = SaveManager::Load<int>(SaveKeys::LoadLevelIndex, 0);
    s.uiLevelIndex = SaveManager::Load<int>(SaveKeys::UILevelIndex, 1);
    s.maxLevelDone = SaveManager::Load<bool>(SaveKeys::MaxLevelDone, false);
    s.backFromGameLevel = false;
    s.levelDone = true;
    // A saved index outside the authored levels (an edited or damaged save)
    // would show no level; start that player at the first level instead.
    if (s.loadLevelIndex < 0 || s.loadLevelIndex >= MaxLevels) {
        log::Error("saved level index {} is outside 0..{}; starting from level index 0", s.loadLevelIndex, MaxLevels - 1);
        // Corrected in memory only; the save is rewritten when a level is next completed.
        s.loadLevelIndex = 0;
    }
    ResetData();
}

// Clears what belongs to one level and leaves the indices and the outcome flags, which the Room
// still needs after the level ends.
void EarLevelManager::ResetData() {
    auto& s = S();
    s.instrumentTypesForLevel.clear();
    s.levelElementsTypes.clear();
    s.currentElementTypeIndex = 0;
    s.currentInstrumentType = InstrumentType::None;
}

// Call once per kind: a repeat would replace the amount but list the instrument a second time.
void EarLevelManager::AddElementsTypes(EarElementType elementType, int amountElements) {
    auto& s = S();
    s.levelElementsTypes[elementType] = amountElements;
    s.instrumentTypesForLevel.push_back(InstrumentsManager::GetInstrumentTypeByElement(elementType));
}

void EarLevelManager::AllElementSpawned() {
    auto& s = S();
    // Puts the turns in instrumentOrder, whatever order the kinds were added in: Laser, Brush
    // becomes Brush, Laser. This must precede the event and the first turn, which both rely on the
    // final list.
    s.instrumentTypesForLevel = fw::CustomExtensions::SortBy(
        s.instrumentTypesForLevel, std::vector<InstrumentType>(instrumentOrder.begin(), instrumentOrder.end()),
        [](InstrumentType t) { return t; });
    PubSubManager::Publish(ActivatePanelEvent{});
    ActivateNextInstrument();
}

void EarLevelManager::EarElementCollected(EarElementType elementType) {
    auto& s = S();
    // The kind must have been added before. The lookup would create an absent one at 0, and the
    // decrement to -1 would pass the turn on.
    const int left = --s.levelElementsTypes[elementType];
    if (left <= 0) ActivateNextInstrument();
}

// With two kinds, the first call starts turn 0 and leaves the index at 1, the second starts turn 1
// and leaves it at 2, and the third finds 2 >= 2 and completes the level.
void EarLevelManager::ActivateNextInstrument() {
    // Published before the state moves on, so CurrentInstrumentType still names the instrument
    // that has finished, or None ahead of the first turn.
    PubSubManager::Publish(game::UIInstrumentDoneEvent{});
    auto& s = S();
    if (s.currentElementTypeIndex >= static_cast<int>(s.levelElementsTypes.size())) {
        AllElementClear();
        return;
    }
    // A kind without an instrument shortens the list; end the level rather
    // than read past it.
    if (s.currentElementTypeIndex >= static_cast<int>(s.instrumentTypesForLevel.size())) {
        std::string kinds;
        for (const auto& [kind, amount] : s.levelElementsTypes)
            if (InstrumentsManager::GetInstrumentTypeByElement(kind) == InstrumentType::None)
                kinds += (kinds.empty() ? "" : ", ") + std::string(NameOf(kind));
        log::Error("the level has an element kind without an instrument ({}, in {}); it cannot be cleaned", kinds,
                   Resources::FileOf(InstrumentEarElementTargetsData::ResourcePath));
        return;
    }
    s.currentInstrumentType = s.instrumentTypesForLevel[static_cast<std::size_t>(s.currentElementTypeIndex)];
    s.currentEarElementTypeForInstr = InstrumentsManager::GetEarElementTypeByInstrument(s.currentInstrumentType);
    // Type and element kind are both set before this, so a listener can read the new turn from the
    // getters.
    PubSubManager::Publish(game::ActivateNextInstrumentEvent{});
    S().currentElementTypeIndex++;
}

void EarLevelManager::AllElementClear() {
    auto& s = S();
    s.backFromGameLevel = true;
    s.levelDone = true;
    s.loadLevelIndex++;
    s.uiLevelIndex++;
    // Completing index 24 makes it 25, past the last of the 25 levels. The flag is saved for good,
    // and from then on each completed level is followed by a random one.
    if (s.loadLevelIndex > MaxLevels - 1) {
        s.maxLevelDone = true;
        SaveManager::Save<bool>(SaveKeys::MaxLevelDone, true);
    }
    if (s.maxLevelDone) s.loadLevelIndex = Random::Range(0, MaxLevels - 1);
    SaveManager::Save<int>(SaveKeys::LoadLevelIndex, s.loadLevelIndex);
    SaveManager::Save<int>(SaveKeys::UILevelIndex, s.uiLevelIndex);
    // The saves come first and the events last, so listeners find the next level's indices in
    // place and the finished level's lists already empty.
    ResetData();
    InstrumentsManager::LevelIncrement();
    fw::LevelCompleteEvent complete;
    complete.Success = true;
    // Read after the increment: completing level 7 reports 8, while LevelFailed reports the
    // unchanged number.
    complete.Level = S().uiLevelIndex;
    PubSubManager::Publish(complete);
    PubSubManager::Publish(game::EarLevelDoneEvent{});
}

// Neither index moves and nothing is saved, so the same level comes next and the unlock progress
// stays where it was.
void EarLevelManager::LevelFailed() {
    auto& s = S();
    s.backFromGameLevel = true;
    s.levelDone = false;
    ResetData();
    fw::LevelCompleteEvent complete;
    complete.Success = false;
    complete.Level = s.uiLevelIndex;
    PubSubManager::Publish(complete);
    PubSubManager::Publish(game::EarLevelFailedEvent{});
}

InstrumentType EarLevelManager::CurrentInstrumentType() { return S().currentInstrumentType; }
EarElementType EarLevelManager::CurrentEarElementTypeForInstr() { return S().currentEarElementTypeForInstr; }
bool EarLevelManager::BackFromGameLevel() { return S().backFromGameLevel; }
void EarLevelManager::SetBackFromGameLevel(bool v) { S().backFromGameLevel = v; }
bool EarLevelManager::LevelDone() { return S().levelDone; }
InstrumentStateController* EarLevelManager::CurrentInstrument() { return S().currentInstrument.Get(); }
Transform* EarLevelManager::CurrentEarElementParent() {
    GameObject* holder = S().currentEarElementParent.Get();
    return holder ? &holder->GetTransform() : nullptr;
}
// Both references are replaced together, so the parent belongs to the current instrument.
void EarLevelManager::SetCurrentInstrument(Ref<InstrumentStateController> i, Ref<GameObject> earElementParent) {
    S().currentInstrument = std::move(i);
    S().currentEarElementParent = std::move(earElementParent);
}
int EarLevelManager::LoadLevelIndex() { return S().loadLevelIndex; }
int EarLevelManager::UILevelIndex() { return S().uiLevelIndex; }
const std::vector<InstrumentType>& EarLevelManager::InstrumentTypesForLevel() { return S().instrumentTypesForLevel; }
bool EarLevelManager::MaxLevelDone() { return S().maxLevelDone; }

int EarLevelManager::ElementsLeft(EarElementType e) {
    auto it = S().levelElementsTypes.find(e);
    return it == S().levelElementsTypes.end() ? 0 : it->second;
}

void EarLevelManager::OverrideLevelForRun(int loadLevelIndex, int uiLevelIndex) {
    auto& s = S();
    // Not range-checked here, unlike the saved index: the caller must pass 0 to MaxLevels - 1.
    s.loadLevelIndex = loadLevelIndex;
    s.uiLevelIndex = uiLevelIndex;
    // As a player who has just reached that level: the Room after it shows
    // the next number beside the unlock progress that goes with it.
    s.maxLevelDone = false;
    InstrumentsManager::ProgressAsAtLevel(uiLevelIndex);
}

}  // namespace ec::game
