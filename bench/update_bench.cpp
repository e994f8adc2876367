// The per-frame Update pass over a scene where most components have no
// Update (colliders, renderers, markers): 100 components that update among
// `idle` components that do not, beside the same 100 alone among as many
// objects without components. scripts/bench.sh prints the ratio: what the
// idle components cost the pass (1.0 when they are not visited).
#include <string>
#include <benchmark/benchmark.h>
#include "engine/core/RunState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace ec {
namespace {

class Idle : public Component {
    EC_COMPONENT(Idle)
};

class Busy : public Component {
    EC_COMPONENT(Busy)
public:
    void Update() override { ++frames; }
    int frames = 0;
};

constexpr int kBusy = 100;

// One busy object every idle/kBusy objects, so that both kinds interleave in creation order.
void BuildScene(int idle, bool idleComponents) {
    const int every = idle / kBusy + 1;
    int busy = 0;
    for (int i = 0; i < idle || busy < kBusy; ++i) {
        if (i % every == 0 && busy < kBusy) {
            GameObject::Create("busy" + std::to_string(busy++)).AddComponent<Busy>();
        }
        if (i < idle) {
            GameObject& o = GameObject::Create("idle" + std::to_string(i));
            if (idleComponents) o.AddComponent<Idle>();
        }
    }
    TheWorld().RunStarts();
}

void RunPass(benchmark::State& state, bool idleComponents) {
    RunState::Reset();
    BuildScene(static_cast<int>(state.range(0)), idleComponents);
    World& world = TheWorld();
    for (auto _ : state) {
        world.RunUpdates();
        benchmark::ClobberMemory();
    }
    RunState::Reset();
}

void BM_UpdatePass(benchmark::State& state) { RunPass(state, true); }
void BM_UpdatePassUpdatersOnly(benchmark::State& state) { RunPass(state, false); }
BENCHMARK(BM_UpdatePass)->ArgName("idle")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdatePassUpdatersOnly)->ArgName("idle")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ec
