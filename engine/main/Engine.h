// One run of the game's engine: owns the run's state (world, scenes, time,
// routines, tweens, physics, input) and advances it one frame at a time.
// Only one engine exists at a time; making a second one while the first lives
// is a programming error and throws. Destroying the engine ends the run and
// throws every manager's state away (RunState::End), so tests can start fresh;
// whether a run is live is RunState::Live().
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "engine/core/Random.h"

namespace ec {

struct EngineConfig {
    std::vector<std::string> buildScenes;  // scene names by build index
    std::uint32_t seed = Random::kDefaultSeed;
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Builds a build scene once before play and throws it away, so that its
    // first load in play parses, merges, meshes and builds collision trees no
    // more than later loads do. Call with nothing else loaded; bad data is
    // left for the load to report.
    void Prepare(int buildIndex);

    // One frame of `unscaledDelta` seconds of real time.
    void Frame(double unscaledDelta);
    // Draws the frame; unset in headless runs.
    void SetRenderer(std::function<void()> render) { render_ = std::move(render); }
    // Called at the start of each frame, before input is read (script, bot).
    void SetInputSource(std::function<void()> source) { inputSource_ = std::move(source); }

private:
    void PhysicsStep();
    void EndOfFrame();

    std::function<void()> render_;
    std::function<void()> inputSource_;
    double physicsAccumulator_ = 0.0;
};

}  // namespace ec
