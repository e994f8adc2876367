// A whole headless run as the bot plays it: seed 7, 25 levels won, from launch
// to the end; one iteration is the run. Counters: "worst_frame_ms" (the
// slowest Step, target < 4 ms); "load_ms" and "worst_load_ms" (a scene load,
// from the old scene's "unloaded" to the new one's "loaded": reading and
// building it, target < 2 ms); "worst_load_frame_ms" (the slowest frame that
// ends with a load); "load_share" (the loads' part of the run's time);
// "loads" and "frames".
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <benchmark/benchmark.h>
#include "engine/core/Callable.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "app/GameRun.h"

namespace ec::app {
namespace {

using Clock = std::chrono::steady_clock;

struct LoadClock {
    static inline Clock::time_point unloadedAt;
    static inline bool open = false;
    static inline double worst = 0, total = 0;
    static inline int count = 0;
    static void Unloaded(const SceneInfo&) {
        unloadedAt = Clock::now();
        open = true;
    }
    static void Loaded(const SceneInfo&) {
        if (!open) return;
        open = false;
        const double d = std::chrono::duration<double, std::milli>(Clock::now() - unloadedAt).count();
        worst = std::max(worst, d);
        total += d;
        ++count;
    }
};

void BM_HeadlessRun25Levels(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("ec-run-bench-" + std::to_string(::getpid()));
    double worst = 0, worstLoadFrame = 0, total = 0, frames = 0;
    LoadClock::worst = LoadClock::total = 0;
    LoadClock::count = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        Options o;
        o.headless = true;
        o.dataDir = dir.string();
        o.bot = "win";
        o.levels = 25;
        o.seed = 7;
        GameRun run(o, std::nullopt);
        if (!run.Launch()) {
            state.SkipWithError("the game did not launch");
            break;
        }
        SceneManager::SceneUnloaded().Add(Callable<void(const SceneInfo&)>::From<&LoadClock::Unloaded>());
        SceneManager::SceneLoaded().Add(Callable<void(const SceneInfo&)>::From<&LoadClock::Loaded>());
        for (;;) {
            const int loadsBefore = LoadClock::count;
            const auto start = Clock::now();
            const bool more = run.Step(Time::kFrameSeconds);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (!more) break;
            worst = std::max(worst, ms);
            if (LoadClock::count != loadsBefore) worstLoadFrame = std::max(worstLoadFrame, ms);
            total += ms;
            ++frames;
        }
        run.Shutdown();
    }
    std::filesystem::remove_all(dir);
    const double n = static_cast<double>(state.iterations());
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_load_frame_ms"] = worstLoadFrame;
    state.counters["worst_load_ms"] = LoadClock::worst;
    state.counters["load_ms"] = LoadClock::count > 0 ? LoadClock::total / LoadClock::count : 0.0;
    state.counters["load_share"] = total > 0 ? LoadClock::total / total : 0.0;
    state.counters["loads"] = LoadClock::count / n;
    state.counters["frames"] = frames / n;
}
BENCHMARK(BM_HeadlessRun25Levels)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace ec::app
