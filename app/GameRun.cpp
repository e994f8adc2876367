#include "app/GameRun.h"

#include <cstdio>
#include "app/LaunchRegistry.h"
#include "catalogs/LayerCatalog.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/FenworkCore.h"
#include "framework/core/SaveManager.h"
#include "framework/flow/SceneLocationManager.h"
#include "game/progression/EarLevelManager.h"
#include "platform/analytics/ReportLog.h"
#include "platform/system/DataDir.h"

namespace ec::app {
namespace {
constexpr double kHeadlessFrame = 1.0 / 60.0;
constexpr std::uint32_t kHeadlessSeed = 20261223u;
}  // namespace

GameRun::GameRun(const Options& options, std::optional<Script> script) : options_(options), script_(std::move(script)) {}

GameRun::~GameRun() { Shutdown(); }

bool GameRun::Launch() {
    EngineConfig config;
    config.buildScenes = {"Room Scene", "Ear Scene"};
    config.seed = options_.seed.value_or(kHeadlessSeed);
    engine_ = std::make_unique<Engine>(std::move(config));

    // The data folder: the log file and the save store live there. An unusable
    // folder was reported; the run goes on with values in memory.
    const platform::DataDir dir = platform::PrepareDataDir(options_.dataDir);
    dataDir_ = dir.path;
    if (dir.writable) log::OpenFile(dataDir_ / "ear-clinic.log");
    fw::SaveManager::Open(dir.writable ? dataDir_ : std::filesystem::path{});
    platform::ReportLog::SetFolder(dir.writable ? dataDir_ : std::filesystem::path{});
    if (!options_.assetsDir.empty()) Resources::SetRoot(options_.assetsDir);
    catalogs::DefineEngineLayers();  // layer names for the scene files
    Input::SetScreenSize({options_.screenWidth, options_.screenHeight});
    if (script_) {
        engine_->SetInputSource([this] { script_->Play(Time::FrameCount(), Input::ScreenSize()); });
    }

    // The two launch hooks, before the first scene.
    fw::GraphicsManager::Initialize();
    fw::FenworkCore::Initialize(LaunchRegistry());

    // --start-level opens the Ear at that level for this run only.
    int firstScene = 0;
    if (options_.startLevel) {
        game::EarLevelManager::OverrideLevelForRun(*options_.startLevel - 1, *options_.startLevel);
        fw::SceneLocationManager::SetSceneLocationType(fw::SceneLocationType::Ear);
        firstScene = 1;
    }
    if (!SceneManager::LoadNow(firstScene)) {
        log::Error("the first scene could not be loaded; the game cannot start");
        return false;
    }
    launched_ = true;
    AfterFirstScene();
    return true;
}

void GameRun::AfterFirstScene() {
    if (firstSceneHandled_) return;
    firstSceneHandled_ = true;
}

long long GameRun::Frame() const { return Time::FrameCount(); }

bool GameRun::ReachedLimit() const {
    if (options_.frames && Time::FrameCount() >= *options_.frames) return true;
    if (options_.seconds && Time::GameTime() + 1e-9 >= *options_.seconds) return true;
    return false;
}

bool GameRun::Step(double unscaledDelta) {
    if (!launched_ || Application::IsQuitRequested() || ReachedLimit()) return false;
    engine_->Frame(unscaledDelta);
    return !Application::IsQuitRequested() && !ReachedLimit();
}

int GameRun::RunHeadless() {
    if (!launched_ && !Launch()) return 1;
    while (Step(kHeadlessFrame)) {
    }
    Shutdown();
    return 0;
}

void GameRun::Shutdown() {
    if (!engine_) return;
    fw::SaveManager::Close();  // drains every queued write first
    engine_.reset();
    launched_ = false;
}

}  // namespace ec::app
