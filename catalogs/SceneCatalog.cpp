/*
 * Passes an entry's build index to the scene manager; the entries are statics built on first use.
 */
#include "catalogs/SceneCatalog.h"

#include "engine/scene/SceneManager.h"

namespace ec::catalogs {

void SceneEntry::Load() const { SceneManager::LoadScene(buildIndex_); }
bool SceneEntry::LoadNow() const { return SceneManager::LoadNow(buildIndex_); }

const SceneEntry& SceneCatalog::Room_Scene() {
    static const SceneEntry e{"Room Scene", 0};
    return e;
}

const SceneEntry& SceneCatalog::Ear_Scene() {
    static const SceneEntry e{"Ear Scene", 1};
    return e;
}

const std::vector<const SceneEntry*>& SceneCatalog::All() {
    // Points at the same objects the accessors return, and the order matches the build indices, 0
    // then 1.
    static const std::vector<const SceneEntry*> all{&Room_Scene(), &Ear_Scene()};
    return all;
}

}  // namespace ec::catalogs
