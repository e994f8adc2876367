/*
 * Reads the run's clocks and counters from one TimeState. Within a physics step, delta time and
 * game time come from the fixed step instead of the frame; the unscaled pair does not switch.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include "engine/core/RunState.h"

namespace ec {

TimeState& Time::State() { return RunState::Get<TimeState>(); }
float Time::DeltaTime() { return State().inPhysicsStep ? kFixedDeltaTime : State().deltaTime; }
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
double Time::GameTime() { return State().inPhysicsStep ? State().fixedTime : State().gameTime; }
double Time::UnscaledTime() { return State().unscaledTime; }
long long Time::FrameCount() { return State().frameCount; }
long long Time::PhysicsStepCount() { return State().physicsSteps; }
float Time::TimeScale() { return State().timeScale; }
// Negative scales become 0, so -0.5 stops scaled time.
void Time::SetTimeScale(float s) { State().timeScale = std::max(0.0f, s); }

}  // namespace ec
