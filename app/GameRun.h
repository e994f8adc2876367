// One run of the game from launch to quit: the engine, the data folder, the
// save store, the launch hooks, the first scene and the frame loop (headless
// or in a window). Tests make a GameRun to play the game in-process.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include "app/Options.h"
#include "app/Script.h"

namespace ec {
class Engine;
}

namespace ec::app {

class GameRun {
public:
    GameRun(const Options& options, std::optional<Script> script);
    ~GameRun();

    // Launch: engine, store, managers, first scene. False when the game cannot start.
    bool Launch();
    // Advances one frame of the loop; false once the run should end.
    bool Step(double unscaledDelta);
    // Runs headless until the end condition; returns the exit code.
    int RunHeadless();
    void Shutdown();

    long long Frame() const;
    const std::filesystem::path& DataDir() const { return dataDir_; }

private:
    bool ReachedLimit() const;
    void AfterFirstScene();

    Options options_;
    std::optional<Script> script_;
    std::filesystem::path dataDir_;
    std::unique_ptr<Engine> engine_;
    bool launched_ = false;
    bool firstSceneHandled_ = false;
};

}  // namespace ec::app
