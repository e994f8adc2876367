/*
 * Reads an animation state machine from settings and turns the names inside it into indices. The
 * nested reads fill parameters and states first; the controller's own read then checks them
 * against each other, storing a parameter index and a next index in each state, plus the default
 * state's index. Both lookups return -1 for an unknown name, and that result is what gets
 * reported.
 */
#include "engine/anim/AnimatorController.h"

#include <fmt/format.h>
#include "engine/scene/Fields.h"

namespace ec {

void AnimatorParameter::Read(Fields& f) {
    f.Required("name", name);
    f("default", defaultValue);
}

void AnimatorState::Read(Fields& f) {
    f.Required("name", name);
    f("parameter", parameter);
    f("equals", equals);
    f("next", next);
    f("speed", speed);
    f("clip", clip);
    if (speed < 0.0f) f.Fail("speed", "should not be negative");
    if (!next.empty() && clip.loop) f.Fail("next", "needs a clip that ends (not looping)");
}

void AnimatorController::Read(Fields& f) {
    f("parameters", parameters);
    f.Required("states", states);
    f("defaultState", defaultState);
    f("transitionDuration", transitionDuration);
    if (states.empty()) f.Fail("states", "should hold at least one state");
    if (transitionDuration < 0.0f) f.Fail("transitionDuration", "should not be negative");
    // Runs after all states are loaded, so `next` may name a state further down the list.
    for (std::size_t i = 0; i < states.size(); ++i) {
        AnimatorState& s = states[i];
        const std::string at = fmt::format("states[{}].", i);
        // The lookup returns the first match, so a repeat gives itself away: with names A, B, A
        // the third state finds index 0, not 2.
        if (StateIndex(s.name) != static_cast<int>(i)) f.Fail(at + "name", fmt::format("repeats the state name '{}'", s.name));
        if (!s.parameter.empty()) {
            s.parameterIndex = ParameterIndex(s.parameter);
            if (s.parameterIndex < 0) f.Fail(at + "parameter", fmt::format("names '{}', which is not a parameter", s.parameter));
        }
        if (!s.next.empty()) {
            s.nextIndex = StateIndex(s.next);
            if (s.nextIndex < 0) f.Fail(at + "next", fmt::format("names '{}', which is not a state", s.next));
        }
    }
    // With no default named, index 0 is the first state.
    defaultIndex = defaultState.empty() ? 0 : StateIndex(defaultState);
    if (defaultIndex < 0) f.Fail("defaultState", fmt::format("names '{}', which is not a state", defaultState));
}

int AnimatorController::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::ParameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace ec
