// The authoring rules that keep an ear level playable, checked on a level's
// layout (docs/level-authoring.md explains each): every element sits on the
// wall, faces the canal's axis and lies within its instrument's depth; no two
// elements overlap, and no two wax or two hairs are close enough for one tip
// to touch both; the straight way in to every debris, wax and hair passes no
// pimple; and a level holds only the kinds whose instruments the Room has
// announced before it.
//
// The same words serve `--check-levels` and the level editor.
//
// Not here: playing a level (the bot), reading files (a layout is taken from
// a loaded level object, so it is what the game itself would build).
#pragma once
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "game/core/GameTypes.h"

namespace ec {
class GameObject;
}

namespace ec::game {

struct LevelElement {
    std::string name;
    game::EarElementType kind = game::EarElementType::None;
    glm::vec3 position{0.0f};      // world space; the canal runs along +z from the origin
    glm::vec3 up{0.0f, 1.0f, 0.0f};  // the element's up axis, which should point at the canal's axis
};

struct RuleBreak {
    std::string element;  // the element's name; empty for the level as a whole
    std::string message;
};

struct LevelRules {
    static constexpr float kWallRadius = 0.5f;      // elements' centres, from the axis
    static constexpr float kWallTolerance = 0.01f;
    static constexpr float kMinDepth = 0.3f;        // shallower: touched as the instrument comes in
    static constexpr float kMaxDepth = 2.8f;        // the instruments' zMaxPosition
    static constexpr float kMinApart = 0.2f;        // any two elements, centre to centre
    static constexpr float kPulledApart = 0.45f;    // two wax or two hairs
    static constexpr float kWayInAngle = 30.0f;     // a pimple this close in angle to a target...
    static constexpr float kWayInDepth = 0.2f;      // ...must lie this much deeper than it
    static constexpr float kFacingTolerance = 0.5f; // degrees

    // Where a tip (radius 0.1, 0.45 from the axis) touches an element of a
    // kind: within this many degrees of its angle at its depth, and this much
    // depth at its angle (a diamond between).
    struct Reach {
        float degrees = 0.0f;
        float depth = 0.0f;
    };
    static Reach ReachOf(game::EarElementType kind);

    // `level` is 1-based: it decides which kinds the unlocks allow.
    static std::vector<RuleBreak> Check(int level, const std::vector<LevelElement>& elements);

    // The first level that may hold `kind` (the level whose Room announced its
    // instrument); 1 for debris, 0 for a kind no instrument cleans.
    static int FirstLevelOf(game::EarElementType kind);

    // The active ear elements under a level object, as the game built them.
    static std::vector<LevelElement> Layout(const GameObject& level);

    // Canal coordinates of a point: the angle about the z axis in degrees
    // ((−180, 180], the same number as an instrument's Euler z) and its depth.
    static float AngleOf(const glm::vec3& p);
};

}  // namespace ec::game
