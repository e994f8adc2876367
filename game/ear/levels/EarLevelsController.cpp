/*
 * Picks the ear level to play and makes it the visible one. InitData collects the levels under the
 * container, then walks the list from the saved index until Buildable accepts one, which is shown
 * and traced; if none is accepted, the scene location is changed instead. List positions double as
 * level numbers, so unreadable levels hold an empty slot and users of levelsList must allow for
 * empty refs. Internal indices start at 0, while ShowLevelByIndex takes them from 1.
 */
#include "game/ear/levels/EarLevelsController.h"

#include <nlohmann/json.hpp>
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/scene/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "framework/flow/SceneLocationManager.h"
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
    // A test level leaves the levels' visibility as it was set in the scene.
    if (testLevel) return;
    const int wanted = EarLevelManager::LoadLevelIndex();
    const int count = static_cast<int>(levelsList.size());
    for (int step = 0; step < count; ++step) {
        // Wraps round so that each level gets one try: wanted 4 of 6 gives 4, 5, 0, 1, 2, 3.
        const int index = (wanted + step) % count;
        if (!Buildable(index)) continue;
        if (index != wanted) {
            log::Error("level {} cannot be built (its error is above); level {} is played instead", wanted + 1, index + 1);
            // This run only: the saved progress moves on from the level played.
            EarLevelManager::OverrideLevelForRun(index, EarLevelManager::UILevelIndex());
        }
        ShowLevelByIndex(index + 1);
        TraceShown(index);
        return;
    }
    // Also reached when the list is empty, for example without a container; 0 matches no level, so
    // all are hidden.
    ShowLevelByIndex(0);
    log::Error("no level of {} can be built (the errors are above); back to the Room", GetGameObject().Name());
    fw::SceneLocationManager::ChangeSceneLocation();
}

// The index must be one that Buildable accepted, because the slot is dereferenced without a check.
void EarLevelsController::TraceShown(int index) {
    if (!trace::Enabled()) return;
    const GameObject& level = levelsList[static_cast<std::size_t>(index)]->GetGameObject();
    // The level's own file, as a resource path: what the player is shown, not its place in the list.
    std::string file;
    if (level.HasSource()) {
        const std::filesystem::path full = level.Source().File();
        const std::filesystem::path relative = full.lexically_relative(Resources::Root());
        // The relative path is empty when the file cannot be expressed relative to the root; the
        // full path is written then.
        file = (relative.empty() ? full : relative).generic_string();
    }
    trace::Write("level", {{"op", "shown"}, {"level", index + 1}, {"file", file}});
}

bool EarLevelsController::Buildable(int index) {
    if (index < 0 || index >= static_cast<int>(levelsList.size())) return false;
    EarLevel* level = levelsList[static_cast<std::size_t>(index)].Get();
    if (!level) {
        // Its build reports why, once.
        if (auto it = unreadable.find(index); it != unreadable.end() && it->second.Get())
            SceneLoader::BuildDeferredChildren(*it->second.Get());
        return false;
    }
    // Built while still hidden: a level whose elements cannot be made is never
    // shown, so it neither starts nor wins by itself.
    if (!SceneLoader::BuildDeferredChildren(level->GetGameObject())) unbuildable.insert(index);
    return !unbuildable.contains(index);
}

void EarLevelsController::GetAllLevels() {
    levelsList.clear();
    unbuildable.clear();
    unreadable.clear();
    GameObject* container = levelsContainer.Get();
    if (!container) {
        log::Error("EarLevelsController on '{}' has no levelsContainer: no level can be shown", GetGameObject().Name());
        return;
    }
    // A level on the container itself takes index 0, ahead of those found in its children.
    if (EarLevel* own = container->GetComponent<EarLevel>()) levelsList.push_back(RefTo(own));
    for (Transform* child : container->GetTransform().Children()) {
        const auto levels = child->GetGameObject().GetComponentsInChildren<EarLevel>(true);
        for (EarLevel* level : levels) levelsList.push_back(RefTo(level));
        // A level whose file could not be read keeps its place, unplayable.
        if (levels.empty() && child->GetGameObject().HasDeferredChildren()) {
            // The key is the slot about to be filled, so it is taken before the empty entry is
            // added: after two levels the key is 2. Without the slot, later levels would move down
            // and saved indices would point at the wrong ones.
            unreadable[static_cast<int>(levelsList.size())] = RefTo(&child->GetGameObject());
            levelsList.emplace_back();
        }
    }
}

// Takes a number from 1: 3 shows levelsList[2] and hides the others. 0 hides all levels and -1
// shows all.
void EarLevelsController::ShowLevelByIndex(int index) {
    for (std::size_t i = 0; i < levelsList.size(); ++i) {
        EarLevel* level = levelsList[i].Get();
        if (!level) continue;
        level->GetGameObject().SetActive(index == -1 || static_cast<int>(i) == index - 1);
    }
}

}  // namespace ec::game
