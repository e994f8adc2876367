// A clip of an Animator: keyframed local values of bones (child transforms
// of the animated object, by path), sampled at a time. Rotations are keyed as
// Euler degrees and interpolated per axis, so a key may turn beyond 180.
//
//   {"length": 2.4, "loop": false, "endEvent": "CharacterOnChair",
//    "tracks": [{"path": "Rig", "property": "Position", "interpolation": "Smooth",
//                "keys": [[0, 2.5, 0, 1.5], [1.6, 0, 0, 0]]}]}
//
// A key is [time, x, y, z]. Before the first key a track holds the first
// value, after the last the last. Smooth eases in and out of every key;
// Linear moves at a constant rate between keys. A clip without `length` lasts
// until its last key.
// Not here: curves with tangents, events in the middle of a clip, humanoid
// retargeting, blend trees.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/EnumNames.h"

namespace ec {

class Fields;

enum class AnimatedProperty : int { Position = 0, Rotation, Scale };
enum class KeyInterpolation : int { Smooth = 0, Linear };

template <> struct EnumNames<AnimatedProperty> {
    static constexpr std::array<std::string_view, 3> names{"Position", "Rotation", "Scale"};
};
template <> struct EnumNames<KeyInterpolation> {
    static constexpr std::array<std::string_view, 2> names{"Smooth", "Linear"};
};

struct AnimationTrack {
    std::string path;  // bone, relative to the animated object ("" = the object itself)
    AnimatedProperty property = AnimatedProperty::Position;
    KeyInterpolation interpolation = KeyInterpolation::Smooth;
    std::vector<glm::vec4> keys;  // (time, x, y, z), times rising

    void Read(Fields& f);
    glm::vec3 Sample(float time) const;
    float EndTime() const { return keys.empty() ? 0.0f : keys.back().x; }
};

struct AnimationClip {
    float length = 0.0f;
    bool loop = false;
    std::string endEvent;  // function told when a clip that does not loop reaches its end
    std::vector<AnimationTrack> tracks;

    void Read(Fields& f);
};

}  // namespace ec
