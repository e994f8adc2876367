// The bot playing one level of every kind (level 23) in the real Ear scene,
// headless, from --start-level to the way back to the Room: one iteration is
// the whole level. Counters, per instrument, over its steady frames (the
// instrument answers the finger this frame and the last, and no element was
// taken in the frame): "<instrument>_frames" and
// "<instrument>_allocs_per_frame" (heap allocations per steady frame; the
// target is 0); "steering_frames" is the level's length in frames.
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <benchmark/benchmark.h>
#include "engine/core/Time.h"
#include "app/GameRun.h"
#include "bench/ear_play.h"
#include "bench/heap_count.h"
#include "game/ear/instruments/InstrumentStateController.h"

namespace ec::app {
namespace {

void BM_BotSteadyFrames(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("ec-bot-bench-" + std::to_string(::getpid()));
    struct Tally {
        double frames = 0, allocs = 0;
    } tally[5];
    double steeringFrames = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        Options o;
        o.headless = true;
        o.dataDir = dir.string();
        o.bot = "win";
        o.levels = 1;
        o.startLevel = 23;
        GameRun run(o, std::nullopt);
        if (!run.Launch()) {
            state.SkipWithError("the game did not launch");
            break;
        }
        bool wasSteering = false;
        for (;;) {
            const int left = bench::ElementsLeft();
            const std::uint64_t before = bench::HeapAllocationCount();
            if (!run.Step(Time::kFrameSeconds)) break;
            const std::uint64_t allocations = bench::HeapAllocationCount() - before;
            const auto* in = bench::SteeringInstrument();
            const bool steering = in != nullptr;
            if (steering) ++steeringFrames;
            if (steering && wasSteering && bench::ElementsLeft() == left) {
                Tally& t = tally[static_cast<int>(in->Type())];
                ++t.frames;
                t.allocs += static_cast<double>(allocations);
            }
            wasSteering = steering;
        }
        run.Shutdown();
    }
    std::filesystem::remove_all(dir);
    const char* names[] = {"none", "brush", "hook", "tweezers", "laser"};
    const double n = static_cast<double>(state.iterations());
    for (int i = 1; i <= 4; ++i) {
        state.counters[std::string(names[i]) + "_frames"] = tally[i].frames / n;
        state.counters[std::string(names[i]) + "_allocs_per_frame"] = tally[i].frames > 0 ? tally[i].allocs / tally[i].frames : 0.0;
    }
    state.counters["steering_frames"] = steeringFrames / n;
}
BENCHMARK(BM_BotSteadyFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace ec::app
