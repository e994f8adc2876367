/*
 * Collects the levels under a container and switches their objects on or off to show the
 * progression's current one. InitData fills levelsList first, because ShowLevelByIndex walks only
 * that list.
 */
#include "game/ear/levels/EarLevelsController.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "game/progression/EarLevelManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(EarLevelsController);

void EarLevelsController::Read(Fields& f) {
    f("levelsContainer", levelsContainer);
    f("showLevelIndex", showLevelIndex);
    f("levelIndex", levelIndex);
    f("currentShowLevelIndex", currentShowLevelIndex);
    f("testLevel", testLevel);
}

void EarLevelsController::InitData() {
    GetAllLevels();
    // LoadLevelIndex counts from 0 and ShowLevelByIndex from 1: a loaded 2 is passed on as 3 and
    // activates levelsList[2].
    if (!testLevel) ShowLevelByIndex(EarLevelManager::LoadLevelIndex() + 1);
}

void EarLevelsController::GetAllLevels() {
    levelsList.clear();
    GameObject* container = levelsContainer.Get();
    if (!container) {
        log::Error("EarLevelsController on '{}' has no levelsContainer: no level can be shown", GetGameObject().Name());
        // The list was cleared above and stays empty, so a ShowLevelByIndex that follows changes
        // nothing.
        return;
    }
    for (EarLevel* level : container->GetComponentsInChildren<EarLevel>(true)) levelsList.push_back(RefTo(level));
}

void EarLevelsController::ShowLevelByIndex(int index) {
    for (std::size_t i = 0; i < levelsList.size(); ++i) {
        EarLevel* level = levelsList[i].Get();
        if (!level) continue;
        level->GetGameObject().SetActive(index == -1 || static_cast<int>(i) == index - 1);
    }
}

}  // namespace ec::game
