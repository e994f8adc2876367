/*
 * Keeps the list of build scenes, the active one and at most one requested load in a SceneState
 * that the methods reach through S(). A request by index or name just records an index;
 * ProcessPending takes it and hands it to LoadNow, which reads the document, destroys the old
 * scene, builds the new one through SceneLoader and raises the events. Configure has to come
 * first, since indices are checked against its list and an empty list refuses them all. Prepare
 * stands beside this path: it also builds through SceneLoader, but changes nothing in the state.
 */
#include "engine/scene/SceneManager.h"

#include <nlohmann/json.hpp>
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/core/Trace.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"

namespace ec {
namespace {
struct SceneState {
    std::vector<std::string> build;
    SceneInfo active;
    // -1 means no request. A later request overwrites an earlier one: LoadScene(1) and then
    // LoadScene(2) before ProcessPending loads 2 alone.
    int pending = -1;
    int loads = 0;
    Multicast<const SceneInfo&> loaded;
    Multicast<const SceneInfo&> unloaded;
    Multicast<const SceneInfo&> loadFailed;
};
SceneState& S() { return RunState::Get<SceneState>(); }
}  // namespace

void SceneManager::Configure(std::vector<std::string> buildScenes) { S().build = std::move(buildScenes); }
void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(S().build.size())) {
        log::Error("no scene with build index {}", buildIndex);
        return;
    }
    S().pending = buildIndex;
}

void SceneManager::LoadScene(std::string_view name) {
    const auto& b = S().build;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (b[i] == name) return LoadScene(static_cast<int>(i));
    log::Error("no scene named '{}'", name);
}

bool SceneManager::HasPending() { return S().pending >= 0; }

bool SceneManager::ProcessPending() {
    const int index = S().pending;
    if (index < 0) return true;
    // Cleared before the load, so that a request made by an event handler during LoadNow is kept
    // for the next call instead of being wiped.
    S().pending = -1;
    return LoadNow(index);
}

bool SceneManager::LoadNow(int index) {
    auto& s = S();
    if (index < 0 || index >= static_cast<int>(s.build.size())) {
        log::Error("no scene with build index {}", index);
        return false;
    }
    const std::string path = "scenes/" + s.build[static_cast<std::size_t>(index)];
    const SceneInfo wanted{s.build[static_cast<std::size_t>(index)], index};
    // Read before the old scene is destroyed: without a document the active scene stays as it was.
    auto doc = Resources::LoadJson(path);
    if (!doc) {
        s.loadFailed(wanted);
        return false;
    }

    if (s.active.buildIndex >= 0) {
        const SceneInfo old = s.active;
        TheWorld().DestroyScene(old.buildIndex);
        // Emptied before the event, so handlers see ActiveScene() with index -1 and learn the old
        // scene from the copy. If the build below throws, it stays empty.
        s.active = SceneInfo{};
        trace::Write("scene", {{"op", "unloaded"}, {"name", old.name}, {"index", old.buildIndex}});
        s.unloaded(old);
    }
    try {
        SceneLoader::LoadScene(doc, Resources::FileOf(path), index);
    } catch (const DataError& e) {
        log::Error("{}", e.what());
        s.loadFailed(wanted);
        return false;
    }
    s.active = wanted;
    ++s.loads;
    trace::Write("scene", {{"op", "loaded"}, {"name", s.active.name}, {"index", index}});
    s.loaded(s.active);
    return true;
}

bool SceneManager::Prepare(int index, const std::function<void(Component&)>& each) {
    const auto& build = S().build;
    if (index < 0 || index >= static_cast<int>(build.size())) return false;
    const std::string path = "scenes/" + build[static_cast<std::size_t>(index)];
    if (!Resources::Exists(path)) return false;
    auto doc = Resources::LoadJson(path);
    if (!doc) return false;
    try {
        SceneLoader::Prepare(doc, Resources::FileOf(path), World::kPreparedScene, each);
    } catch (const DataError&) {
        return false;
    }
    return true;
}

const SceneInfo& SceneManager::ActiveScene() { return S().active; }
int SceneManager::LoadCount() { return S().loads; }
Multicast<const SceneInfo&>& SceneManager::SceneLoaded() { return S().loaded; }
Multicast<const SceneInfo&>& SceneManager::SceneUnloaded() { return S().unloaded; }
Multicast<const SceneInfo&>& SceneManager::SceneLoadFailed() { return S().loadFailed; }

}  // namespace ec
