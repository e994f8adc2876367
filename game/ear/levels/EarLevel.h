// One authored ear level: a group of ear elements under one object, inactive
// in the scene file until EarLevelsController shows it. When it is created it
// registers its elements with the level progression, one entry per kind
// (None, Debris, Pimple, Wax, Hair in this order), and shrinks them to 0;
// when the Ear camera has arrived (EarCameraOnPositionEvent) it grows them
// one after another (0.5 s OutBounce, 0.02 s apart after 0.1 s) and starts
// the turns (EarLevelManager::AllElementSpawned) halfway through that delay.
//
//   {"name": "Level 3", "active": false, "components": [{"type": "EarLevel"}],
//    "children": [{"template": "Ear/Elements/Debris", "position": [0, 0.5, 1.2]}]}
//
// Not here: the elements' own behaviour (EarElementController), the order of
// the turns (EarLevelManager).
#pragma once
#include <vector>
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/ear/levels/EarElementController.h"

namespace ec::game {

class EarLevel : public Component {
    EC_COMPONENT(EarLevel)
public:
    static constexpr float kFirstGrowDelay = 0.1f;
    static constexpr float kGrowStagger = 0.02f;
    static constexpr float kGrowDuration = 0.5f;

    const std::vector<Ref<EarElementController>>& LevelElementList() const { return levelElementList; }

    void Awake() override { InitData(); }
    void OnDestroy() override;

private:
    void InitData();
    void ActivateAllElements();

    std::vector<Ref<EarElementController>> levelElementList;
};

}  // namespace ec::game
