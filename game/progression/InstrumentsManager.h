// The instruments: which element kind each one cleans (from the targets
// asset), and the saved unlock progress — the brush is open from the start;
// the laser, the hook and the tweezers open one after another as levels are
// completed. Unlocking drives only the Room's progress panel and pop-up, not
// which instruments a level uses.
#pragma once
#include <array>
#include <memory>
#include <vector>
#include "game/core/GameTypes.h"
#include "game/progression/InstrumentEarElementTargetsData.h"

namespace ec::game {

class InstrumentsManager {
public:
    static constexpr std::array<int, 3> newInstrumentLevelIndex{4, 8, 20};
    static constexpr std::array<InstrumentType, 3> openInstrumentsOrder{
        InstrumentType::Laser, InstrumentType::Hook, InstrumentType::Tweezers};

    static void Initialize();

    static InstrumentType GetInstrumentTypeByElement(EarElementType earElementType);
    static EarElementType GetEarElementTypeByInstrument(InstrumentType instrumentType);
    static void LevelIncrement();
    static float GetNexInstrumentPercent();
    static void OpenNextInstrument();

    // For a run opened at a chosen level (nothing saved): the unlock progress
    // of a player who has just reached level `uiLevelIndex` (1-based): every
    // unlock due before it opened, the levels since the last one counted.
    static void ProgressAsAtLevel(int uiLevelIndex);

    static InstrumentType NextToOpenInstrumentType();
    static bool AllInstrumentOpen();
    static const std::vector<InstrumentEarElementTarget>& InstrumentEarElementTargets();

    // Derived and internal values, readable for the Room and for tests.
    static int MaxLevelNextInstrument();
    static int DeltaLevel();
    static int NextInstrumentIndex();
    // Completed levels that unlock number `index` needs.
    static int Span(int index);

private:
    static void InitData();
};

}  // namespace ec::game
