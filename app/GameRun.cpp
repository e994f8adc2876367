#include "app/GameRun.h"

#include <cstdio>
#include <cstdlib>
#include "app/LaunchRegistry.h"
#include "app/Monkey.h"
#include "app/bot/Bot.h"
#include "catalogs/LayerCatalog.h"
#include "catalogs/SceneCatalog.h"
#include "debug/DebugOptions.h"
#include "debug/LevelEditor.h"
#include "engine/main/Application.h"
#include "engine/audio/AudioDevice.h"
#include "engine/main/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/gl/Font.h"
#include "engine/gl/Renderer.h"
#include "engine/gl/Sprites.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/window/Window.h"
#include "game/core/events/EarEvents.h"
#include "framework/core/events/FrameworkEvents.h"
#include "framework/core/FenworkCore.h"
#include "framework/core/PubSubManager.h"
#include "framework/core/SaveManager.h"
#include "framework/flow/SceneLocationManager.h"
#include "framework/services/analytics/AnalyticsUploadManager.h"
#include "framework/services/creative/CreativeManager.h"
#include "game/progression/EarLevelManager.h"
#include "platform/analytics/ReportLog.h"
#include "platform/debugconsole/DebugConsole.h"
#include "platform/debugconsole/DebugConsolePanel.h"
#include "platform/system/DataDir.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace ec::app {
namespace {
constexpr double kHeadlessFrame = Time::kFrameSeconds;
// The loader is black, as the first scene starts: it fades in from black.
constexpr glm::vec3 kLoaderColour{0.0f};
// How long into a warm-up pass behind the loader a program may still be built
// for the first time (one such build alone takes 30 to 150 ms on software GL
// without its shader cache), well under the 100 ms after which a frame reads
// as frozen; and how long the loader may stay at most (the font's bake, on a
// thread, may keep passes waiting for a while).
constexpr double kWarmUpBudgetMs = 20.0;
constexpr std::chrono::seconds kMaxWarmUp{5};
}  // namespace

GameRun::GameRun(const Options& options, std::optional<Script> script) : options_(options), script_(std::move(script)) {}

GameRun::~GameRun() { Shutdown(); }

bool GameRun::Launch() {
    profile_.Start();
    EngineConfig config;
    for (const catalogs::SceneEntry* scene : catalogs::SceneCatalog::All()) config.buildScenes.push_back(scene->Name());
    config.seed = options_.seed.value_or(Random::kDefaultSeed);
    const int sceneCount = static_cast<int>(config.buildScenes.size());
    engine_ = std::make_unique<Engine>(std::move(config));

    // The data folder: the log file and the save store live there. An unusable
    // folder was reported; the run goes on with values in memory.
    const platform::DataDir dir = platform::PrepareDataDir(options_.dataDir);
    dataDir_ = dir.path;
    if (dir.writable) log::OpenFile(dataDir_ / "ear-clinic.log");
    // A run opened at a chosen level is for testing and authoring: it reads
    // the player's values and writes none of them.
    if (options_.startLevel) fw::SaveManager::OpenForReading(dataDir_);
    else fw::SaveManager::Open(dir.writable ? dataDir_ : std::filesystem::path{});
    platform::ReportLog::SetFolder(dir.writable ? dataDir_ : std::filesystem::path{});
    if (!options_.assetsDir.empty()) Resources::SetRoot(options_.assetsDir);
    // ... and reports nothing: no analytics line, no upload, the queue untouched.
    if (options_.startLevel) platform::ReportLog::ReportNothing();
    else fw::AnalyticsUploadManager::Start(dir.writable ? dataDir_ : std::filesystem::path{}, options_.analyticsEndpoint);
    catalogs::DefineEngineLayers();  // layer names for the scene files
    Input::SetScreenSize({options_.screenWidth, options_.screenHeight});
    // Each frame: the window's events, the script's actions, then the bot's.
    engine_->SetInputSource([this] {
        if (windowed_) Window::PollEvents();
        if (script_) script_->Play(Time::FrameCount(), Input::ScreenSize());
        for (auto& source : inputSources_) source();
    });

    // Headless runs (tests, the bot) never play out loud; --audio-out mixes
    // their sound on a loopback device instead.
    const bool recording = options_.headless && !options_.audioOutPath.empty();
    AudioDevice::Configure(!options_.headless ? AudioOutput::System : recording ? AudioOutput::Loopback : AudioOutput::Off);
    if (recording && !mix_.Open(options_.audioOutPath, AudioDevice::kDefaultLoopbackRate)) {
        exitCode_ = 1;
        return false;
    }

    // The two launch hooks, before the first scene. A window opens between
    // them, its loader shown before the managers and the scene are made.
    fw::GraphicsManager::Initialize();
    if (!options_.headless && !OpenWindow()) {
#ifdef __EMSCRIPTEN__
        return false;  // a page without its canvas shows why instead
#endif
        if (!options_.screenshotPath.empty()) return false;  // a picture needs GL
        std::fprintf(stderr, "ear-clinic: the window could not be opened; running headless instead\n");
        options_.headless = true;
    }
    fw::FenworkCore::Initialize(LaunchRegistry());
    if (!options_.bot.empty()) {
        const bot::BotMode mode = options_.bot == "fail"     ? bot::BotMode::Fail
                                  : options_.bot == "screen" ? bot::BotMode::Screen
                                                             : bot::BotMode::Win;
        bot_ = std::make_unique<bot::Bot>(mode, options_.levels, options_.seed.value_or(Random::kDefaultSeed));
        AddInputSource([this] { bot_->Tick(); });
    }
    if (options_.monkey) {
        monkey_ = std::make_unique<Monkey>(*options_.monkey);
        AddInputSource([this] { monkey_->Tick(); });
    }
    // The editor's "Bot plays": a bot for one level, dropped once it is back in the Room.
    game::LevelEditor::SetBotPlayer([this] {
        editorBot_ = std::make_unique<bot::Bot>(bot::BotMode::Win, 1);
    });
    AddInputSource([this] {
        if (!editorBot_) return;
        editorBot_->Tick();
        if (editorBot_->Finished()) editorBot_.reset();
    });

    // --start-level opens the Ear at that level for this run only, and plays
    // the progression in memory as a player at that level would have it.
    int firstScene = 0;
    if (options_.startLevel) {
        log::Info("--start-level {}: nothing is saved in this run", *options_.startLevel);
        game::EarLevelManager::OverrideLevelForRun(*options_.startLevel - 1, *options_.startLevel);
        fw::SceneLocationManager::SetSceneLocationType(fw::SceneLocationType::Ear);
        firstScene = 1;
    }
    // The scenes that play loads later are built once, right after the first
    // frame (not before it: the first frame comes sooner), so that none of
    // those loads parses, meshes or builds a collision tree in a frame.
    for (int scene = sceneCount - 1; scene >= 0; --scene)
        if (scene != firstScene) toPrepare_.push_back(scene);
    if (!SceneManager::LoadNow(firstScene)) {
        log::Error("the first scene could not be loaded; the game cannot start");
        return false;
    }
    launched_ = true;
    return AfterFirstScene();
}

void GameRun::AddInputSource(std::function<void()> source) { inputSources_.push_back(std::move(source)); }

bool GameRun::OpenWindow() {
    // No display at all: draw offscreen for a screenshot, else let the caller
    // fall back to headless.
    if (!Window::HasDisplay() && !options_.screenshotPath.empty()) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const fw::GraphicsSettings& g = fw::GraphicsManager::Settings();
    WindowConfig config;
    if (options_.screenGiven) {
        config.width = options_.screenWidth;
        config.height = options_.screenHeight;
    }
    config.targetFrameRate = g.targetFrameRate;
    config.vSyncCount = g.vSyncCount;
    config.sleepTimeout = g.sleepTimeout;
    config.waitForGpu = options_.profile;
    config.notices = {Application::NotifyPause, Application::NotifyFocus, Application::Quit};
#ifdef __EMSCRIPTEN__
    // A player's page has no debug console: a phone held in one hand taps
    // with three fingers easily. ?debug=1 brings it back.
    config.debugUiKeys = EM_ASM_INT({ return Module.ecDebugConsole ? 1 : 0; }) != 0;
#else
    // The font's baked atlas, kept for the next launch.
    if (!dataDir_.empty()) Font::SetAtlasCache(dataDir_ / "font-atlas.bin");
#endif
    // Baked or read while the window opens and the scene loads.
    Font::LoadDefaultInBackground();
    if (!Window::Open(config)) return false;
    windowed_ = true;
    ShowLoader();
    warmUpPasses_ = 0;  // the warm-up is due
    warmUpSince_ = FrameProfile::Clock::now();
    Sprites::RegisterFolder(Resources::Root() / "UI/Sprites");
    engine_->SetRenderer([this] {
        const auto begin = FrameProfile::Clock::now();
        Renderer::DrawFrame();
        Window::Present();
        if (options_.profile) profile_.Presented(begin, true);
        if (options_.profile)
            profile_.Drawn(Renderer::Stats().submitMilliseconds, Window::LastPresentMilliseconds(),
                           std::chrono::duration<double, std::milli>(FrameProfile::Clock::now() - begin).count(),
                           Renderer::Stats().drawCalls, Renderer::Stats().sceneDrawCalls, Renderer::Stats().triangles);
    });
    Window::SetDebugUi([] {
        platform::DebugConsolePanel::Draw();
        game::LevelEditor::Draw();
    });
    fw::CreativeManager::SetScreenshotFolder(dataDir_ / "Screenshots");
    fw::CreativeManager::SetCaptureHook([](int w, int h, const std::filesystem::path& file) {
        return Renderer::ScreenshotAt({w, h}, file);
    });
    return true;
}

namespace {
// One line per level end for a bot run, and a summary at the end.
struct LevelLog {
    double earOpened = 0.0;
    std::vector<game::InstrumentType> instruments;  // the level's turns, known once its elements grew
    int cleared = 0;
    int failed = 0;
};
LevelLog g_levels;

void NoteEarOpened(const SceneInfo& scene) {
    if (scene.buildIndex != static_cast<int>(fw::SceneLocationType::Ear)) return;
    g_levels.earOpened = Time::GameTime();
    g_levels.instruments.clear();
}

void NoteTurns(game::ActivateNextInstrumentEvent) {
    if (g_levels.instruments.empty()) g_levels.instruments = game::EarLevelManager::InstrumentTypesForLevel();
}

void AnnounceLevel(fw::LevelCompleteEvent e) {
    std::string instruments;
    for (game::InstrumentType i : g_levels.instruments)
        instruments += (instruments.empty() ? "" : ", ") + std::string(NameOf(i));
    (e.Success ? g_levels.cleared : g_levels.failed)++;
    // The shown number has already moved on after a cleared level.
    std::printf("level %d (%s): %s in %.1f s of game time\n", e.Success ? e.Level - 1 : e.Level,
                instruments.empty() ? "no instrument" : instruments.c_str(), e.Success ? "cleared" : "failed",
                Time::GameTime() - g_levels.earOpened);
    std::fflush(stdout);
}
}  // namespace

bool GameRun::AfterFirstScene() {
    if (options_.announceLevels) {
        g_levels = {};
        SceneManager::SceneLoaded().Add(Callable<void(const SceneInfo&)>::From<&NoteEarOpened>());
        if (SceneManager::ActiveScene().buildIndex == static_cast<int>(fw::SceneLocationType::Ear)) NoteEarOpened(SceneManager::ActiveScene());
        fw::PubSubManager::RegisterListener<game::ActivateNextInstrumentEvent>(
            fw::ParameterizedAction<game::ActivateNextInstrumentEvent>::From<&NoteTurns>());
        fw::PubSubManager::RegisterListener<fw::LevelCompleteEvent>(
            fw::ParameterizedAction<fw::LevelCompleteEvent>::From<&AnnounceLevel>());
    }
    game::DebugOptions::OnStartup();
    for (const std::string& name : options_.debugOptions) {
        std::string error;
        if (!platform::DebugConsole::Press(name, &error)) {
            std::fprintf(stderr, "ear-clinic: --debug-option %s: %s\n", name.c_str(), error.c_str());
            exitCode_ = 2;
            return false;
        }
    }
    return true;
}

long long GameRun::Frame() const { return Time::FrameCount(); }

bool GameRun::ReachedLimit() const {
    if (bot_ && bot_->Finished()) return true;
    if (options_.frames && Time::FrameCount() >= *options_.frames) return true;
    if (options_.seconds && Time::GameTime() + Time::kTimeEpsilon >= *options_.seconds) return true;
    return false;
}

bool GameRun::Step(double unscaledDelta) {
    if (!launched_ || Application::IsQuitRequested() || ReachedLimit()) return false;
    if (options_.profile) profile_.FrameBegin();
    engine_->Frame(unscaledDelta);
    if (options_.profile) profile_.FrameEnd();
    if (!toPrepare_.empty()) {
        engine_->Prepare(toPrepare_.back());
        toPrepare_.pop_back();
    }
    if (bot_ && bot_->ExitCode() != 0) exitCode_ = bot_->ExitCode();  // it gave up
    if (monkey_ && monkey_->ExitCode() != 0) exitCode_ = monkey_->ExitCode();
    return !Application::IsQuitRequested() && !ReachedLimit();
}

int GameRun::Run() {
    if (!launched_ && !Launch()) {
        Shutdown();
        return exitCode_ != 0 ? exitCode_ : 1;
    }
    if (!options_.screenshotPath.empty()) return RunScreenshot();
    return windowed_ ? RunWindowed() : RunHeadless();
}

int GameRun::RunHeadless() {
    if (!launched_ && !Launch()) return exitCode_ != 0 ? exitCode_ : 1;
    while (Step(kHeadlessFrame)) mix_.Frame(kHeadlessFrame);
    Shutdown();
    return exitCode_;
}

void GameRun::ShowLoader() {
    const auto begin = FrameProfile::Clock::now();
    Renderer::DrawLoader(kLoaderColour);
    Window::Present();
    if (options_.profile) profile_.Presented(begin, false);
}

// A frame behind the loader while the renderer builds what the first frame
// draws (see Renderer::WarmUp), as fast as they come; false once the game's
// frames can start. No game time passes meanwhile. The first one only ends
// the frame that loaded the scene.
bool GameRun::WarmingUp() {
    if (warmUpPasses_ < 0) return false;
    if (warmUpPasses_++ > 0 &&
        (Renderer::WarmUp(kWarmUpBudgetMs) || FrameProfile::Clock::now() - warmUpSince_ > kMaxWarmUp)) {
        warmUpPasses_ = -1;
        Window::WaitForNextFrame();  // the frame clock starts at the game's first frame
        return false;
    }
    ShowLoader();
    return true;
}

int GameRun::RunWindowed() {
    // The display's pace; the engine's fixed physics steps catch up inside.
    double delta = Time::kFrameSeconds;
    while (WarmingUp()) {
    }
    while (Step(delta)) delta = Window::WaitForNextFrame();
    Shutdown();
    return exitCode_;
}

#ifdef __EMSCRIPTEN__
EM_JS(void, ec_page_run_ended, (int code), {
    if (Module.onGameEnded) Module.onGameEnded(code);
});
// The page's loading screen stays until the game has drawn, so nothing shows
// that does not take taps yet.
EM_JS(void, ec_page_first_frame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});
#endif

// One frame of a run in a page, at the browser's pace; false after the last.
bool GameRun::PageFrame() {
    if (WarmingUp()) return true;
    bool more = false;
    try {
        more = Step(firstPageFrame_ ? Time::kFrameSeconds : Window::WaitForNextFrame());
    } catch (const std::exception& e) {
        log::Error("the game stopped: {}", e.what());
        exitCode_ = 1;
    }
    if (firstPageFrame_) {
        Window::WaitForNextFrame();  // starts the frame clock
#ifdef __EMSCRIPTEN__
        ec_page_first_frame();
#endif
    }
    firstPageFrame_ = false;
    if (more) return true;
    Shutdown();
    return false;
}

int GameRun::RunInPage(std::unique_ptr<GameRun> run) {
    if (!run->launched_ && !run->Launch()) {
        run->Shutdown();
        return run->exitCode_ != 0 ? run->exitCode_ : 1;
    }
#ifdef __EMSCRIPTEN__
    emscripten_set_main_loop_arg(
        [](void* self) {
            auto* r = static_cast<GameRun*>(self);
            if (r->PageFrame()) return;
            emscripten_cancel_main_loop();
            const int code = r->exitCode_;
            delete r;
            ec_page_run_ended(code);
        },
        run.release(), 0, 1);
#endif
    return run ? run->Run() : 0;  // not reached in a page
}

int GameRun::RunScreenshot() {
    // Fixed frames, so the picture at a game time is the same every run.
    const double at = options_.screenshotAt.value_or(0.0);
    // The frames before the picture are only simulated: the scene's state does not
    // depend on drawing, and a late picture then costs what a headless run does.
    engine_->SetRenderer({});
    while (Time::GameTime() + Time::kTimeEpsilon < at && Step(kHeadlessFrame)) {
    }
    const bool ok = windowed_ && Renderer::Screenshot(options_.screenshotPath);
    if (!ok) log::Error("the screenshot {} could not be taken", options_.screenshotPath);
    Shutdown();
    return ok ? 0 : 1;
}

void GameRun::Shutdown() {
    if (!engine_) return;
    if (options_.profile) profile_.Print();
    if (options_.announceLevels && g_levels.cleared + g_levels.failed > 0)
        std::printf("%d level%s: %d cleared, %d failed, %.1f s of game time\n", g_levels.cleared + g_levels.failed,
                    g_levels.cleared + g_levels.failed == 1 ? "" : "s", g_levels.cleared, g_levels.failed, Time::GameTime());
    mix_.Close();
    bot_.reset();              // it listens on the bus of this run
    if (monkey_) {
        std::printf("%s\n", monkey_->Summary().c_str());
        std::fflush(stdout);
    }
    monkey_.reset();
    editorBot_.reset();
    fw::SaveManager::Close();  // drains every queued write first
    fw::AnalyticsUploadManager::Stop();  // sends what it can within its bound
    if (windowed_) Window::Close();
    windowed_ = false;
    engine_.reset();
    launched_ = false;
}

}  // namespace ec::app
