#include "engine/main/Engine.h"

#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/RunState.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UI.h"

namespace ec {

Engine::Engine(EngineConfig config) {
    RunState::Begin();
    Random::Seed(config.seed);
    SceneManager::Configure(std::move(config.buildScenes));
    trace::SetClock([] { return Time::FrameCount(); }, [] { return Time::UnscaledTime(); });
    // Punches and shakes draw from the run's one random source.
    Tweens::SetRandomSource([] { return Random::Value(); });
}

Engine::~Engine() {
    Routines().Clear();
    RunState::End();
    trace::SetClock(nullptr, nullptr);
}

void Engine::Prepare(int buildIndex) {
    SceneManager::Prepare(buildIndex, [](Component& c) {
        if (const auto* collider = dynamic_cast<const Collider*>(&c)) Physics::Prepare(*collider);
    });
}

// The order of a frame. Several behaviours rely on it: touch forwarding reads
// the touches of this frame; a routine waiting for a physics step resumes
// after that step's collisions and trigger callbacks.
void Engine::Frame(double unscaledDelta) {
    TimeState& t = Time::State();
    t.frameCount++;
    // Times add up in double so that headless frames of exactly 1/60 s stay exact.
    const double gameDelta = unscaledDelta * static_cast<double>(t.timeScale);
    t.unscaledDeltaTime = static_cast<float>(unscaledDelta);
    t.deltaTime = static_cast<float>(gameDelta);
    t.unscaledTime += unscaledDelta;
    t.gameTime += gameDelta;

    // 1. Input: the sources report, then this frame's touches are made.
    if (inputSource_) inputSource_();
    Input::BeginFrame();
    TheWorld().RunStarts();
    UI::ProcessInput();  // presses and clicks of this frame's touches

    // 2. Physics: 0..n fixed steps of game time, capped per frame.
    physicsAccumulator_ += gameDelta;
    int steps = 0;
    while (physicsAccumulator_ + Time::kTimeEpsilon >= Time::kFixedStep && steps < Time::kMaxPhysicsStepsPerFrame) {
        physicsAccumulator_ -= Time::kFixedStep;
        PhysicsStep();
        ++steps;
    }
    if (steps == Time::kMaxPhysicsStepsPerFrame && physicsAccumulator_ > Time::kFixedStep)
        physicsAccumulator_ = 0.0;  // drop what the cap could not catch up

    // 3. Per-frame hooks.
    TheWorld().RunStarts();
    TheWorld().RunUpdates();

    // 4. Routines waiting for a frame, seconds, a condition or another routine.
    Routines().ResumeFrame(t.frameCount, t.gameTime, t.unscaledTime);

    // 5. Tweens and delayed calls.
    Tweens::Update(gameDelta, unscaledDelta);

    // 6. Render.
    if (render_) render_();

    EndOfFrame();
}

void Engine::PhysicsStep() {
    TimeState& t = Time::State();
    t.inPhysicsStep = true;
    t.physicsSteps++;
    t.fixedTime += Time::kFixedStep;
    TheWorld().RunStarts();
    TheWorld().RunFixedUpdates();
    Physics::Simulate(Time::kFixedDeltaTime);  // moves, collisions, trigger callbacks
    Routines().ResumePhysicsStep(t.physicsSteps);
    t.inPhysicsStep = false;
}

void Engine::EndOfFrame() {
    TheWorld().FlushDestroyed();
    SceneManager::ProcessPending();
}

}  // namespace ec
