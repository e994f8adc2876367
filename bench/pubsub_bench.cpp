// Cost of a bus publish against calling the same number of plain
// std::function, and heap allocations per publish (counter
// "allocs_per_publish", expected 0 with the trace off).
#include <cstdint>
#include <functional>
#include <vector>
#include <benchmark/benchmark.h>
#include "engine/core/RunState.h"
#include "engine/core/Trace.h"
#include "framework/core/PubSubManager.h"
#include "framework/core/events/FrameworkEvents.h"
#include "game/core/events/EarEvents.h"

namespace ec::bench {
// A running total, so the benchmarks use only differences: one reading just before the loop and
// one just after it.
std::uint64_t HeapAllocationCount();
}

namespace {

using ec::fw::LevelCompleteEvent;
using ec::fw::PubSubManager;

// The listener target. Its running sum gives the calls an effect that can be observed after the
// loop; the event {true, 7} adds 7 + 1 = 8 per call, a signal adds 1.
struct Sink {
    long long sum = 0;
    void OnLevelComplete(LevelCompleteEvent e) { sum += e.Level + (e.Success ? 1 : 0); }
    void OnSignal() { ++sum; }
};

void SetAllocationCounter(benchmark::State& state, std::uint64_t before) {
    // Read before the counter is stored, because adding an entry to the counters may itself
    // allocate.
    const auto allocations = ec::bench::HeapAllocationCount() - before;
    state.counters["allocs_per_publish"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_PubSubPublishParameterized(benchmark::State& state) {
    ec::RunState::Reset();
    // Sized once and not grown afterwards: the listeners are bound to the addresses of these
    // elements, and a reallocation would leave them dangling.
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    for (auto& s : sinks)
        PubSubManager::RegisterListener<LevelCompleteEvent>(
            ec::fw::ParameterizedAction<LevelCompleteEvent>::Bind<&Sink::OnLevelComplete>(&s));
    const LevelCompleteEvent e{true, 7};
    // One publish before the count starts, so that any first-use allocation stays out of the
    // average.
    PubSubManager::Publish(e);  // warm
    const auto before = ec::bench::HeapAllocationCount();
    for (auto _ : state) PubSubManager::Publish(e);
    SetAllocationCounter(state, before);
    for (auto& s : sinks) benchmark::DoNotOptimize(s.sum);
    // The sinks die when this function returns and the library may call it again, so the state is
    // reset while the bound addresses are still valid.
    ec::RunState::Reset();
}
BENCHMARK(BM_PubSubPublishParameterized)->Arg(1)->Arg(4)->Arg(16);

// Same shape as the parameterized benchmark, but the listeners take no argument, so the difference
// shows what handing over the record costs.
void BM_PubSubPublishParameterless(benchmark::State& state) {
    ec::RunState::Reset();
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    for (auto& s : sinks)
        PubSubManager::RegisterListener<ec::game::EarLevelDoneEvent>(ec::fw::NonParameterizedAction::Bind<&Sink::OnSignal>(&s));
    PubSubManager::Publish(ec::game::EarLevelDoneEvent{});
    const auto before = ec::bench::HeapAllocationCount();
    for (auto _ : state) PubSubManager::Publish(ec::game::EarLevelDoneEvent{});
    SetAllocationCounter(state, before);
    for (auto& s : sinks) benchmark::DoNotOptimize(s.sum);
    ec::RunState::Reset();
}
BENCHMARK(BM_PubSubPublishParameterless)->Arg(1)->Arg(4)->Arg(16);

// The baseline: the same listeners as plain std::function, called directly.
void BM_StdFunctionCalls(benchmark::State& state) {
    std::vector<Sink> sinks(static_cast<std::size_t>(state.range(0)));
    std::vector<std::function<void(LevelCompleteEvent)>> calls;
    // Growing the vector and building the callables happens before the first reading of the count,
    // so only the calls themselves are measured.
    for (auto& s : sinks) calls.emplace_back([&s](LevelCompleteEvent e) { s.OnLevelComplete(e); });
    const LevelCompleteEvent e{true, 7};
    const auto before = ec::bench::HeapAllocationCount();
    // One iteration calls all the listeners once, which makes it comparable with one Publish to
    // the same number of listeners.
    for (auto _ : state)
        for (const auto& f : calls) f(e);
    SetAllocationCounter(state, before);
    for (auto& s : sinks) benchmark::DoNotOptimize(s.sum);
}
BENCHMARK(BM_StdFunctionCalls)->Arg(1)->Arg(4)->Arg(16);

// A record with a callable field, as the element-focus event carries.
void BM_PubSubPublishWithCallableField(benchmark::State& state) {
    ec::RunState::Reset();
    float weight = 0.0f;
    // The listener takes the event by value, so each call also pays for copying its callable
    // field.
    auto listener = ec::fw::ParameterizedAction<ec::game::EarElementIFocusEvent>::Lambda(
        &weight, [](ec::game::EarElementIFocusEvent e) { e.OnUpdateSkinMesh(0.5f); });
    for (int i = 0; i < 4; ++i) PubSubManager::RegisterListener<ec::game::EarElementIFocusEvent>(listener);
    ec::game::EarElementIFocusEvent e;
    e.EarElementType = ec::game::EarElementType::Wax;
    // Captures weight by reference; a listener that runs the callable leaves 0.5 in it, which is
    // kept observable after the loop.
    e.OnUpdateSkinMesh = [&weight](float w) { weight = w; };
    const auto before = ec::bench::HeapAllocationCount();
    for (auto _ : state) PubSubManager::Publish(e);
    SetAllocationCounter(state, before);
    benchmark::DoNotOptimize(weight);
    ec::RunState::Reset();
}
BENCHMARK(BM_PubSubPublishWithCallableField);

// With a trace file open every publish also builds and writes its line.
void BM_PubSubPublishTraced(benchmark::State& state) {
    ec::RunState::Reset();
    // The null device discards what is written, so the result holds the building and writing of
    // the line but no disk time.
    if (!ec::trace::Open("/dev/null")) {
        state.SkipWithError("cannot open /dev/null for the trace");
        return;
    }
    Sink sink;
    PubSubManager::RegisterListener<LevelCompleteEvent>(
        ec::fw::ParameterizedAction<LevelCompleteEvent>::Bind<&Sink::OnLevelComplete>(&sink));
    const auto before = ec::bench::HeapAllocationCount();
    for (auto _ : state) PubSubManager::Publish(LevelCompleteEvent{true, 7});
    // Taken before the trace is closed, so that closing it does not count towards the publishes.
    SetAllocationCounter(state, before);
    ec::trace::Close();
    benchmark::DoNotOptimize(sink.sum);
    ec::RunState::Reset();
}
BENCHMARK(BM_PubSubPublishTraced);

}  // namespace
