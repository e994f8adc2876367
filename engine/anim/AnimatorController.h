// The state machine an Animator plays, as a settings asset shared by every
// animator that names it ("controller": "Room/Patient Animator"):
//
//   {"parameters": [{"name": "State", "default": 0}],
//    "defaultState": "None", "transitionDuration": 0.2,
//    "states": [
//      {"name": "None", "clip": {...}},
//      {"name": "WalkToChair", "parameter": "State", "equals": 1, "next": "OnChairIdle",
//       "clip": {"length": 2.4, "endEvent": "CharacterOnChair", "tracks": [...]}}]}
//
// A state with a condition is entered from any other state when the named
// integer parameter changes to `equals`. A state with `next` goes on to that
// state when its clip (which must not loop) ends, after its end event.
// Entering a state cross-fades from the pose shown over `transitionDuration`.
// Not here: float or trigger parameters, layers, conditions on several
// parameters, transition-specific durations.
#pragma once
#include <string>
#include <string_view>
#include <vector>
#include "engine/anim/AnimationClip.h"

namespace ec {

class Fields;

struct AnimatorParameter {
    std::string name;
    int defaultValue = 0;

    void Read(Fields& f);
};

struct AnimatorState {
    std::string name;
    std::string parameter;  // "" = entered only as the default or as another state's `next`
    int equals = 0;
    std::string next;
    float speed = 1.0f;
    AnimationClip clip;

    // Resolved when the controller is read.
    int parameterIndex = -1;
    int nextIndex = -1;

    void Read(Fields& f);
};

struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::string defaultState;  // "" = the first state
    float transitionDuration = 0.2f;

    int defaultIndex = 0;

    void Read(Fields& f);
    int StateIndex(std::string_view name) const;
    int ParameterIndex(std::string_view name) const;
};

}  // namespace ec
