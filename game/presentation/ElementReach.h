// Whether an ear element is within the reach of the instrument now in the
// ear, for the reach highlight. Presentation only: it reads the game's state
// and changes nothing.
//
// Brush, hook and tweezers reach with their trigger sphere; an element is
// touched when that sphere meets the element's own collider. An element is
// InReach when the two surfaces are within `touchMargin` of each other (one
// small move touches it), Touching when they overlap (the physics' own test:
// the trigger meets the collider), Near when turning alone, at the tip's current depth
// (which the steering keeps within 0..zMaxPosition), would bring the tip
// within `depthMargin` of it: "it is at your depth". The laser reaches with
// its beam: InReach when the beam from its emitter would meet the element
// before the canal wall, Near when it passes within `beamMargin`; the pimple
// the beam is burning is Touching.
//
// Every mark is a promise the physics keeps: `touchMargin` is no more than
// what one careful drag of a few pixels covers, so an element marked InReach
// is touched by the next small move towards it.
//
// Only elements of the kind the current turn cleans are ever marked, only
// while they are still on the wall, and only while the instrument can steer
// towards them (not while it comes in, goes out or holds an element). The
// element an instrument is working on (wax on the hook, hair in the
// tweezers, the pimple under the beam) is Touching.
//
// A pimple that the turn's instrument could hurt has a danger instead: how
// close the tip is to touching it, for the near-miss warning.
//
// Not here: how a mark is drawn (EarElementLook).
#pragma once
#include <glm/glm.hpp>
#include "game/ear/CanalGeometry.h"

namespace ec {
class Collider;
}

namespace ec::game {

class EarElementController;

enum class ElementReach { None = 0, Near = 1, InReach = 2, Touching = 3 };

// A capsule in world space from a to b (a sphere when a == b).
struct ReachShape {
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    float radius = 0.0f;
};

struct ReachMargins {
    float touchMargin = 0.03f;  // gap between surfaces that still counts as in reach
    float depthMargin = 0.0f;   // extra gap allowed for "at your depth"
    float beamMargin = 0.1f;    // the laser's Near distance from its beam
    float wallRadius = 0.6f;    // the beam stops at the canal wall
};

// The world shape of a sphere or capsule collider; false for other kinds.
bool ShapeOf(const Collider& collider, ReachShape& out);

// Shortest distance between the segments [p1, q1] and [p2, q2].
float SegmentDistance(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2);

// A trigger sphere `tip` against `element`.
ElementReach TouchReach(const ReachShape& tip, const ReachShape& element, const ReachMargins& m);
// A beam from `origin` along the unit `direction`, at most `length` long, against `element`.
ElementReach BeamReach(glm::vec3 origin, glm::vec3 direction, float length, const ReachShape& element,
                       const ReachMargins& m);

// The element's reach for the instrument now in the ear.
ElementReach ReachNow(const EarElementController& element, const ReachMargins& m);

// How close the steerable tip of a brush, hook or tweezers is to hurting the
// pimple `element`: 0 at `margin` or farther, 1 touching; 0 for anything else.
float PimpleDanger(const EarElementController& element, float margin);

// Where the instrument in use reaches on the canal: the tip of the brush,
// hook or tweezers, or the spot on the wall the laser's beam points at.
struct InstrumentAim {
    bool shown = false;      // an instrument is in the ear (coming in and going out too)
    bool steerable = false;  // it answers the finger now
    bool laser = false;
    CanalPoint at;           // angle and depth of the reach point
    glm::vec3 point{0.0f};   // the reach point in the world
    float radius = 0.0f;     // the tip's trigger radius (0 for the laser)
};
InstrumentAim AimNow(const ReachMargins& m);

}  // namespace ec::game
