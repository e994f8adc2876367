// A steady frame of the Room, headless, with its authored scene and assets.
// Counters: "allocs_per_frame" (heap allocations per Engine::Frame; the
// target is 0) and the frame's time. BM_RoomFrameUnhappyPatient is the Room
// after a failed level waiting for Play: the seated patient's looping clip,
// the camera's breathing, the Play button's pulse. BM_PatientWalking is one
// patient's animator walking to the chair (every bone keyed, blended into
// the walk from the start each time the walk nears its end).
#include <cstdint>
#include <benchmark/benchmark.h>
#include "engine/core/Time.h"
#include "app/LaunchRegistry.h"
#include "engine/anim/Animator.h"
#include "engine/main/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/FenworkCore.h"
#include "framework/flow/GameStateManager.h"
#include "game/presentation/CharacterAnimationsController.h"
#include "game/progression/EarLevelManager.h"

namespace ec::bench {
std::uint64_t HeapAllocationCount();
}

namespace ec::game {
namespace {

template <class F> void Measure(benchmark::State& state, Engine& engine, F each) {
    std::uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        each();
        const std::uint64_t before = bench::HeapAllocationCount();
        engine.Frame(Time::kFrameSeconds);
        allocations += bench::HeapAllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}

void BM_RoomFrameUnhappyPatient(benchmark::State& state) {
    Engine engine(EngineConfig{{"Room Scene", "Ear Scene"}});
    fw::FenworkCore::Initialize(app::LaunchRegistry());
    fw::GameStateManager::SetCurrentState(fw::GameState::Game);
    EarLevelManager::LevelFailed();
    if (!SceneManager::LoadNow(0)) {
        state.SkipWithError("the Room did not load");
        return;
    }
    for (int i = 0; i < 600; ++i) engine.Frame(Time::kFrameSeconds);  // elements open, Play pulsing
    Measure(state, engine, [] {});
}
BENCHMARK(BM_RoomFrameUnhappyPatient);

void BM_PatientWalking(benchmark::State& state) {
    Engine engine(EngineConfig{});
    auto tmpl = Resources::LoadTemplate("Room/Patients/Patient Tom");
    if (!tmpl) {
        state.SkipWithError("no patient template");
        return;
    }
    GameObject& patient = GameObject::Instantiate(*tmpl);
    auto* anim = patient.GetComponent<Animator>();
    anim->SetInteger(CharacterAnimationsController::State, 1);
    for (int i = 0; i < 30; ++i) engine.Frame(Time::kFrameSeconds);
    Measure(state, engine, [&] {
        if (anim->StateTime() < 3.0f) return;
        anim->SetInteger(CharacterAnimationsController::State, 0);
        anim->Advance(0.0f);
        anim->SetInteger(CharacterAnimationsController::State, 1);
    });
}
BENCHMARK(BM_PatientWalking);

}  // namespace
}  // namespace ec::game
