// Tween library costs: one frame's advance of 10,000 and 100,000 running
// position tweens beside the same motion written by hand (scripts/bench.sh
// prints the ratio; target: within 2x), and heap allocations per tween created
// once the pool is warm (counter "allocs_per_tween", expected 0).
// Heap allocations are counted by the bench binary's operator new replacement
// (bench/pubsub_bench.cpp).
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <benchmark/benchmark.h>
#include "engine/core/Time.h"
#include "engine/core/RunState.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace ec::bench {
std::uint64_t HeapAllocationCount();
}

namespace ec {
namespace {

std::vector<std::unique_ptr<GameObject>> MakeObjects(int n) {
    std::vector<std::unique_ptr<GameObject>> objects;
    objects.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) objects.push_back(std::make_unique<GameObject>("o" + std::to_string(i)));
    return objects;
}

constexpr double kFrame = Time::kFrameSeconds;

float Duration(int i) { return 1.0f + 0.001f * static_cast<float>(i); }
glm::vec3 Goal(int i) { return {static_cast<float>(i), 1.0f, 2.0f}; }

void BM_TweenUpdate(benchmark::State& state) {
    RunState::Reset();
    const int n = static_cast<int>(state.range(0));
    auto objects = MakeObjects(n);
    Tweens::Reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Endless yoyo so that every tween keeps running for the whole bench.
        Tweens::Move(objects[static_cast<std::size_t>(i)]->GetTransform(), Goal(i), Duration(i))
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
    Tweens::Update(kFrame, kFrame);  // start them: start values read
    for (auto _ : state) {
        Tweens::Update(kFrame, kFrame);
        benchmark::ClobberMemory();
    }
    state.counters["tweens"] = static_cast<double>(Tweens::ActiveCount());
    RunState::Reset();
}
BENCHMARK(BM_TweenUpdate)->ArgName("tweens")->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The reference: the same motion written by hand over the same transforms
// (time summed in double, the same ease, a lerp of the world position, an
// endless yoyo), with nothing a library adds.
void BM_TweenHandWritten(benchmark::State& state) {
    RunState::Reset();
    const int n = static_cast<int>(state.range(0));
    auto objects = MakeObjects(n);
    struct Motion {
        Transform* target;
        glm::vec3 from, change;
        double elapsed, duration;
        bool backwards;
    };
    std::vector<Motion> motions;
    motions.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Transform& t = objects[static_cast<std::size_t>(i)]->GetTransform();
        motions.push_back({&t, t.Position(), Goal(i) - t.Position(), 0.0, Duration(i), false});
    }
    for (auto _ : state) {
        for (Motion& m : motions) {
            m.elapsed += kFrame;
            if (m.elapsed >= m.duration) {
                m.elapsed -= m.duration;
                m.backwards = !m.backwards;
            }
            float u = static_cast<float>(m.elapsed / m.duration);
            if (m.backwards) u = 1.0f - u;
            m.target->SetPosition(m.from + m.change * EaseValue(Ease::InOutSine, u));
        }
        benchmark::ClobberMemory();
    }
    RunState::Reset();
}
BENCHMARK(BM_TweenHandWritten)->ArgName("tweens")->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The floor: the same values in one contiguous array, the sine ease written
// inline and the result stored beside them; no transform, no library.
void BM_TweenPlainLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    struct Motion {
        glm::vec3 from, change, value;
        double elapsed, duration;
        bool backwards;
    };
    std::vector<Motion> motions;
    motions.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) motions.push_back({glm::vec3(0.0f), Goal(i), glm::vec3(0.0f), 0.0, Duration(i), false});
    for (auto _ : state) {
        for (Motion& m : motions) {
            m.elapsed += kFrame;
            if (m.elapsed >= m.duration) {
                m.elapsed -= m.duration;
                m.backwards = !m.backwards;
            }
            float u = static_cast<float>(m.elapsed / m.duration);
            if (m.backwards) u = 1.0f - u;
            m.value = m.from + m.change * (-(std::cos(3.14159265f * u) - 1.0f) * 0.5f);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TweenPlainLoop)->ArgName("tweens")->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Creating the game's usual kinds of tween with small callbacks, in a warm pool.
void BM_TweenCreateWarmPool(benchmark::State& state) {
    RunState::Reset();
    auto objects = MakeObjects(1);
    Transform& t = objects[0]->GetTransform();
    int counter = 0;
    float value = 0.0f;
    Tweens::Reserve(256);
    auto makeAll = [&] {
        Tweens::Scale(t, 1.0f, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete([&counter] { ++counter; });
        Tweens::ShakeScale(t, 0.35f, 0.12f, 4, 90, true).SetEase(Ease::OutExpo).OnComplete([&counter, &value] {
            ++counter;
            value = 0;
        });
        Tweens::PunchScale(t, glm::vec3(0.6f), 0.2f, 3, 1.0f).SetEase(Ease::OutExpo);
        Tweens::Rotate(t, {0, 0, 95}, 1.0f).SetLoops(-1, LoopType::Incremental);
        Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, 3.0f, 0.3f)
            .OnUpdate([&counter, &value] { counter += static_cast<int>(value); });
        Tweens::DelayedCall(0.5f, [&counter] { ++counter; });
    };
    makeAll();  // warm: first use of every path
    Tweens::KillAll();
    Tweens::Update(0.0f, 0.0f);

    std::uint64_t allocations = 0;
    std::int64_t made = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::HeapAllocationCount();
        makeAll();
        allocations += bench::HeapAllocationCount() - before;
        made += 6;
        state.PauseTiming();
        Tweens::KillAll();
        Tweens::Update(0.0f, 0.0f);  // recycles the killed records
        state.ResumeTiming();
    }
    state.counters["allocs_per_tween"] = static_cast<double>(allocations) / static_cast<double>(made);
    state.SetItemsProcessed(made);
    benchmark::DoNotOptimize(counter);
    RunState::Reset();
}
BENCHMARK(BM_TweenCreateWarmPool);

}  // namespace
}  // namespace ec
