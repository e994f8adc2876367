// Scenes by build index. LoadScene() asks for a load that completes after the
// current frame: the active scene's objects are destroyed (persistent ones stay),
// "unloaded" is raised, the new scene's file is read and its objects woken, and
// "loaded" is raised. Scene files are <assets>/scenes/<name>.json.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/Multicast.h"

namespace ec {

class Component;

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
};

class SceneManager {
public:
    static void Configure(std::vector<std::string> buildScenes);

    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    // Loads at once (the first scene of a run, and tests). False, with one
    // error naming file, object and field, when the scene data is bad.
    static bool LoadNow(int buildIndex);
    // Builds a build scene once without waking it and throws it away (see
    // SceneLoader::Prepare), handing each component to `each`. False when it
    // cannot be read or built: its load reports why, so this logs nothing.
    static bool Prepare(int buildIndex, const std::function<void(Component&)>& each);
    // Runs a requested load; called by the engine at the end of a frame.
    static bool ProcessPending();
    static bool HasPending();

    static const SceneInfo& ActiveScene();
    // Loads completed in this run: what caches made per scene compare with.
    static int LoadCount();
    static Multicast<const SceneInfo&>& SceneLoaded();
    static Multicast<const SceneInfo&>& SceneUnloaded();
    // A load that could not be completed (its error is logged): the scene it
    // was to replace may be gone already.
    static Multicast<const SceneInfo&>& SceneLoadFailed();
};

}  // namespace ec
