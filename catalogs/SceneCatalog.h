// Scenes of the build by build index, with loading operations. Load() loads
// the scene alone once the current frame ends (the engine's way); LoadNow()
// loads it at once (a run's first scene, tests). The engine has no additive
// loading, so neither does the catalog.
#pragma once
#include <string>
#include <vector>

namespace ec::catalogs {

class SceneEntry {
public:
    SceneEntry(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    void Load() const;
    // False, with one error naming file, object and field, for bad scene data.
    bool LoadNow() const;

private:
    std::string name_;
    int buildIndex_;
};

class SceneCatalog {
public:
    static const SceneEntry& Room_Scene();  // "Room Scene", 0
    static const SceneEntry& Ear_Scene();   // "Ear Scene", 1
    static const std::vector<const SceneEntry*>& All();
};

}  // namespace ec::catalogs
