// Shows the ear level that the level progression chose: finds every EarLevel
// under the levels container (inactive ones too, in hierarchy order; a child
// whose file could not be read is a level without EarLevel, null in the list) and
// activates only the one at EarLevelManager::LoadLevelIndex, so that only
// that level is created and registers its elements. A level whose elements
// cannot be built (bad data, logged naming its file) is never shown: the next
// level that can be is played instead, for this run, and with none the game
// goes back to the Room. The trace gets a "level" line naming the file shown.
// With testLevel set the
// authored active states are left alone (a level placed active in the scene
// is played, for testing).
//
//   {"type": "EarLevelsController", "levelsContainer": "Levels", "testLevel": false}
//
// Not here: what a level does once shown (EarLevel).
#pragma once
#include <map>
#include <set>
#include <vector>
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/ear/levels/EarLevel.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class EarLevelsController : public Component {
    EC_COMPONENT(EarLevelsController)
public:
    // Authored.
    Ref<GameObject> levelsContainer;
    // Authored and kept for the editor; no operation reads them.
    int showLevelIndex = 0;
    int levelIndex = 0;
    int currentShowLevelIndex = 0;
    bool testLevel = false;

    void GetAllLevels();
    // 1-based; −1 shows every level; a value outside 1..count hides them all.
    void ShowLevelByIndex(int index);

    const std::vector<Ref<EarLevel>>& LevelsList() const { return levelsList; }
    // Builds level `index` (0-based) if it is not yet; false when it cannot be.
    bool Buildable(int index);

    void Read(Fields& f) override;
    void Awake() override { InitData(); }

private:
    void InitData();
    void TraceShown(int index);

    std::vector<Ref<EarLevel>> levelsList;
    std::set<int> unbuildable;
    std::map<int, Ref<GameObject>> unreadable;  // levels whose file could not be read: null in the list
};

}  // namespace ec::game
