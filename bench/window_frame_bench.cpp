// Heap allocations per steady frame of the game in its window, at 540x960
// with software GL (SDL's offscreen driver when there is no display): the
// whole frame (update, draw submission, present) as GameRun steps it.
// Allocations are counted by the bench's operator new (see heap_count.h) on
// the frame's thread and split by call stack: "allocs_per_frame" is our
// code's (target 0), with "frames_that_allocate" and "max_allocs_in_a_frame";
// "driver_allocs_per_frame" the driver's (the GL driver and its LLVM, SDL,
// the audio device); plain malloc, where most of the driver allocates, is
// not counted. Frames with a scene load and the
// 60 after it (warm-up) are left out.
// BM_WindowedEarFrames: the bot playing level 25 (all four instruments);
// a steady frame is one where an instrument answers the finger this frame
// and the last and no element was taken. BM_WindowedRoomFrames: the Room of
// a first launch, no one touching it, frames 300 to 900.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <benchmark/benchmark.h>
#include "app/GameRun.h"
#include "bench/ear_play.h"
#include "bench/heap_count.h"
#include "engine/core/Callable.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/window/Window.h"

namespace ec::app {
namespace {
constexpr int kWarmFrames = 60;

bool gSceneLoaded = false;
void NoteSceneLoaded(const SceneInfo&) { gSceneLoaded = true; }

struct Tally {
    double frames = 0, ours = 0, others = 0, worst = 0, allocating = 0;
    void Add(const bench::Allocations& a) {
        ++frames;
        if (a.ours > 0) ++allocating;
        ours += static_cast<double>(a.ours);
        others += static_cast<double>(a.others);
        worst = std::max(worst, static_cast<double>(a.ours));
    }
    void Report(benchmark::State& state) const {
        const double n = frames > 0 ? frames : 1;
        state.counters["steady_frames"] = frames;
        state.counters["allocs_per_frame"] = ours / n;
        state.counters["max_allocs_in_a_frame"] = worst;
        state.counters["frames_that_allocate"] = allocating;
        state.counters["driver_allocs_per_frame"] = others / n;
    }
};

// A windowed run in a fresh data folder; `steady(frame)` says which frames count.
template <class Steady> void WindowedFrames(benchmark::State& state, Options o, Steady steady) {
    if (!Window::HasDisplay()) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const auto dir = std::filesystem::temp_directory_path() / ("ec-window-bench-" + std::to_string(::getpid()));
    o.headless = false;
    o.dataDir = dir.string();
    o.screenWidth = 540;
    o.screenHeight = 960;
    o.screenGiven = true;
    Tally tally;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        GameRun run(o, std::nullopt);
        if (!run.Launch() || !run.Windowed()) {
            state.SkipWithError("no window with OpenGL 3.3 here");
            break;
        }
        SceneManager::SceneLoaded().Add(Callable<void(const SceneInfo&)>::From<&NoteSceneLoaded>());
        long long sinceLoad = 0;
        for (long long frame = 0;; ++frame) {
            gSceneLoaded = false;
            const bench::AttributedAllocations counting;
            const bool more = run.Step(Time::kFrameSeconds);
            const bench::Allocations a = counting.Count();
            sinceLoad = gSceneLoaded ? 0 : sinceLoad + 1;
            if (sinceLoad > kWarmFrames && steady(frame)) {
                tally.Add(a);
                counting.PrintStacks();
            }
            if (!more) break;
        }
        run.Shutdown();
    }
    std::filesystem::remove_all(dir);
    tally.Report(state);
}

void BM_WindowedEarFrames(benchmark::State& state) {
    Options o;
    o.bot = "win";
    o.levels = 1;
    o.startLevel = 25;
    bool wasSteering = false;
    int left = -1;
    WindowedFrames(state, o, [&](long long) {
        const bool steering = bench::SteeringInstrument() != nullptr;
        const bool steady = steering && wasSteering && bench::ElementsLeft() == left;
        wasSteering = steering;
        left = bench::ElementsLeft();
        return steady;
    });
}
BENCHMARK(BM_WindowedEarFrames)->Iterations(1)->Unit(benchmark::kSecond);

void BM_WindowedRoomFrames(benchmark::State& state) {
    Options o;
    o.frames = 900;
    WindowedFrames(state, o, [](long long frame) { return frame >= 300; });
}
BENCHMARK(BM_WindowedRoomFrames)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace ec::app
