// A steady frame of ear play, headless: the canal, the brush and the hook, a
// level of 12 elements, and one instrument being steered by touch. Counters:
// "allocs_per_frame" (heap allocations per Engine::Frame; the target is 0)
// and the frame's time. BM_EarFrameBrushTurning turns the brush at the entry
// (physics and trigger checks, no contact); BM_EarFrameHookPulling holds a
// wax on the hook and pulls it with a downward drag (the per-frame progress
// routine, the element's blend shape, shakes, haptics).
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include "engine/core/Time.h"
#include "engine/main/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/core/PubSubManager.h"
#include "framework/input/InputUpdateManager.h"
#include "framework/vibration/VibrationManager.h"
#include "game/core/events/EarEvents.h"
#include "game/ear/instruments/InstrumentMoveBase.h"
#include "game/ear/levels/EarElementController.h"
#include "game/progression/EarLevelManager.h"
#include "game/progression/InstrumentsManager.h"

namespace ec::bench {
std::uint64_t HeapAllocationCount();
}

namespace ec::game {
namespace {
using nlohmann::json;

json Element(const std::string& kind, float angle, float depth) {
    const float a = angle * 3.14159265f / 180.0f;
    return {{"template", "Ear/Elements/" + kind},
            {"position", {-0.5f * std::sin(a), 0.5f * std::cos(a), depth}},
            {"rotation", {0.0f, 0.0f, angle + 180.0f}}};
}

struct EarPlay {
    Engine engine{EngineConfig{}};
    glm::vec2 touch{0.0f};

    explicit EarPlay(json elements) {
        InstrumentsManager::Initialize();
        EarLevelManager::Initialize();
        fw::VibrationManager::Initialize();
        engine.SetInputSource([this] { fw::InputUpdateManager::OnTouch()(touch, true); });
        json level = {{"name", "Level 1"}, {"active", false}, {"components", {{{"type", "EarLevel"}}}}, {"children", std::move(elements)}};
        json doc = {{"name", "Ear Bench"},
                    {"objects",
                     {{{"name", "Ear"}, {"children", {{{"template", "Ear/Ear Canal"}}}}},
                      {{"name", "Instruments"},
                       {"components", {{{"type", "ActivateInstrumentManager"}, {"instrumentsContainer", "Instruments"}}}},
                       {"children", {{{"template", "Ear/Instruments/Brush"}}, {{"template", "Ear/Instruments/Hook"}}}}},
                      {{"name", "Levels"},
                       {"components", {{{"type", "EarLevelsController"}, {"levelsContainer", "Levels"}}}},
                       {"children", {level}}}}}};
        SceneLoader::LoadScene(std::make_shared<json>(std::move(doc)), "Ear Bench.json", TheWorld().ActiveScene());
        fw::PubSubManager::Publish(game::EarCameraOnPositionEvent{});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(static_cast<float>(Time::kFrameSeconds));
    }
    template <class F> void Until(F done) {
        for (int i = 0; i < 3000 && !done(); ++i) Frames(1);
    }
    static GameObject* Find(const std::string& root, const std::string& path) {
        for (GameObject* r : TheWorld().Roots(TheWorld().ActiveScene()))
            if (r->Name() == root)
                if (Transform* t = r->GetTransform().Find(path)) return &t->GetGameObject();
        return nullptr;
    }
};

template <class F> void MeasureFrames(benchmark::State& state, EarPlay& play, F keepGoing) {
    std::uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        keepGoing();
        const std::uint64_t before = bench::HeapAllocationCount();
        play.Frames(1);
        allocations += bench::HeapAllocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}

void BM_EarFrameBrushTurning(benchmark::State& state) {
    json elements = json::array();
    for (int i = 0; i < 12; ++i) elements.push_back(Element(i % 4 == 3 ? "Pimple" : "Debris", 30.0f * i, 0.6f + 0.18f * i));
    EarPlay play(elements);
    auto* brush = play.Find("Instruments", "Brush")->GetComponent<InstrumentMoveBase>();
    play.Until([&] { return brush->CanUpdate(); });
    play.touch = {60.0f, 0.0f};  // turning at the entry: out of every element's reach
    play.Frames(120);            // warm: pools, routine lists, contact tables
    MeasureFrames(state, play, [] {});
}
BENCHMARK(BM_EarFrameBrushTurning);

void BM_EarFrameHookPulling(benchmark::State& state) {
    json elements = json::array({Element("Wax", 0.0f, 1.0f)});
    for (int i = 1; i < 12; ++i) elements.push_back(Element("Wax", 60.0f * (i % 5 + 1), 0.5f + 0.2f * i));
    EarPlay play(elements);
    auto* hook = play.Find("Instruments", "Hook")->GetComponent<InstrumentMoveBase>();
    play.Until([&] { return hook->CanUpdate(); });
    play.touch = {0.0f, 60.0f};
    play.Until([&] { return !hook->CanUpdateRotation(); });  // the first wax is hooked
    EarElementController* wax = nullptr;
    for (auto* e : play.Find("Instruments", "Hook")->GetComponentsInChildren<EarElementController>()) wax = e;
    // Alternate pulling down and pushing back up so the wax never comes out.
    int frame = 0;
    play.touch = {0.0f, -20.0f};
    play.Frames(60);
    MeasureFrames(state, play, [&] {
        play.touch = {0.0f, (++frame / 60) % 2 == 0 ? 20.0f : -20.0f};
        if (wax && wax->IsCollected()) state.SkipWithError("the wax came out");
    });
}
BENCHMARK(BM_EarFrameHookPulling);

}  // namespace
}  // namespace ec::game
