// The level progression and the running level: which ear level shows next and
// which number the player sees (saved), the element kinds left in the running
// level, the turn order of its instruments and whose turn it is, and how the
// last level ended. Driven by the Ear location's components; drives the
// instrument activation through events.
#pragma once
#include <array>
#include <map>
#include <vector>
#include "engine/scene/Ref.h"
#include "game/core/GameTypes.h"

namespace ec {
class GameObject;
class Transform;
}  // namespace ec

namespace ec::game {

class InstrumentStateController;

class EarLevelManager {
public:
    static constexpr int MaxLevels = 25;
    static constexpr std::array<InstrumentType, 4> instrumentOrder{
        InstrumentType::Brush, InstrumentType::Hook, InstrumentType::Tweezers, InstrumentType::Laser};

    static void Initialize();

    static void AddElementsTypes(EarElementType elementType, int amountElements);
    static void AllElementSpawned();
    static void EarElementCollected(EarElementType elementType);
    static void LevelFailed();

    static InstrumentType CurrentInstrumentType();
    static EarElementType CurrentEarElementTypeForInstr();
    static bool BackFromGameLevel();
    static void SetBackFromGameLevel(bool value);
    static bool LevelDone();
    static InstrumentStateController* CurrentInstrument();
    // Where the current instrument holds the elements it takes (null without
    // one): an element hangs itself there without knowing the instrument.
    static Transform* CurrentEarElementParent();
    static void SetCurrentInstrument(Ref<InstrumentStateController> instrument, Ref<GameObject> earElementParent);
    static int LoadLevelIndex();
    static int UILevelIndex();
    static const std::vector<InstrumentType>& InstrumentTypesForLevel();

    // For tests, the developer's --start-level and the level editor's plays:
    // the level to load and the number shown, with the unlock progress of a
    // player who has just reached it, for this run only (the caller keeps the
    // run from saving).
    static void OverrideLevelForRun(int loadLevelIndex, int uiLevelIndex);
    static bool MaxLevelDone();
    static int ElementsLeft(EarElementType elementType);

private:
    static void InitData();
    static void ResetData();
    static void ActivateNextInstrument();
    static void AllElementClear();
};

}  // namespace ec::game
