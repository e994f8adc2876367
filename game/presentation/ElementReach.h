// Whether an ear element is within the reach of the instrument now in the
// ear, for the reach highlight. Presentation only: it reads the game's state
// and changes nothing.
//
// Brush, hook and tweezers reach with their trigger sphere; an element is
// touched when that sphere meets the element's own collider. An element is
// InReach when the two surfaces are within `touchMargin` of each other (one
// small move touches it), Near when turning alone, at the tip's current depth
// (which the steering keeps within 0..zMaxPosition), would bring the tip
// within `depthMargin` of it: "it is at your depth". The laser reaches with
// its beam: InReach when the beam from its emitter would meet the element
// before the canal wall, Near when it passes within `beamMargin`.
//
// Only elements of the kind the current turn cleans are ever marked, only
// while they are still on the wall, and only while the instrument can steer
// towards them (not while it comes in, goes out or holds an element). The
// element an instrument is working on (wax on the hook, hair in the
// tweezers, the pimple under the beam) is InReach.
//
// Not here: how a mark is drawn (EarElementLook).
#pragma once
#include <glm/glm.hpp>

namespace ec {
class Collider;
}

namespace ec::game {

class EarElementController;

enum class ElementReach { None = 0, Near = 1, InReach = 2 };

// A capsule in world space from a to b (a sphere when a == b).
struct ReachShape {
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    float radius = 0.0f;
};

struct ReachMargins {
    float touchMargin = 0.06f;  // gap between surfaces that still counts as in reach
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

}  // namespace ec::game
