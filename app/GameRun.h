// One run of the game from launch to quit: the engine, the data folder, the
// save store, the launch hooks, the first scene and the frame loop — headless
// (exactly 1/60 s per frame, as fast as the CPU allows), in a window at the
// display's pace, or for a screenshot (fixed frames, drawn, then one PNG).
// Tests make a GameRun to play the game in-process.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include "app/FrameProfile.h"
#include "app/MixRecorder.h"
#include "app/Options.h"
#include "app/Script.h"

namespace ec {
class Engine;
}
namespace ec::app::bot {
class Bot;
}
namespace ec::app {
class Monkey;
}

namespace ec::app {

class GameRun {
public:
    GameRun(const Options& options, std::optional<Script> script);
    ~GameRun();

    // Launch: engine, store, managers, window (unless headless), first scene.
    // False when the game cannot start.
    bool Launch();
    // Advances one frame of the loop; false once the run should end.
    bool Step(double unscaledDelta);
    // Launches if needed, runs to the end and returns the exit code.
    int Run();
    int RunHeadless();
    void Shutdown();
    // In a page (the web build): launches, then hands the frames to the
    // browser and returns at once; the run lives until its last frame, then
    // tells the page how it ended (see web/pre.js). Returns the exit code
    // when it could not start.
    static int RunInPage(std::unique_ptr<GameRun> run);

    bool Windowed() const { return windowed_; }
    long long Frame() const;
    const std::filesystem::path& DataDir() const { return dataDir_; }
    // A frame source the app adds besides the script (the bot).
    void AddInputSource(std::function<void()> source);

private:
    bool ReachedLimit() const;
    bool OpenWindow();
    bool AfterFirstScene();
    int RunWindowed();
    int RunScreenshot();
    bool PageFrame();
    void ShowLoader();
    bool WarmingUp();

    Options options_;
    std::optional<Script> script_;
    std::vector<std::function<void()>> inputSources_;
    std::filesystem::path dataDir_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<bot::Bot> bot_;  // with --bot; the run's input source
    std::unique_ptr<Monkey> monkey_;  // with --monkey
    std::unique_ptr<bot::Bot> editorBot_;  // the level editor's one-level bot
    std::vector<int> toPrepare_;  // build indices, the next one last
    bool launched_ = false;
    bool windowed_ = false;
    int exitCode_ = 0;
    bool firstPageFrame_ = true;
    int warmUpPasses_ = -1;  // behind the loader so far; -1: none due (headless, or done)
    FrameProfile::Clock::time_point warmUpSince_{};
    FrameProfile profile_;
    MixRecorder mix_;  // with --audio-out
};

}  // namespace ec::app
