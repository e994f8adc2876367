#include "engine/scene/Transform.h"
#include "game/ear/CanalGeometry.h"
#include "game/presentation/ElementReach.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/ear/instruments/InstrumentMoveBase.h"
#include "game/ear/instruments/InstrumentStateController.h"
#include "game/ear/instruments/LaserCollectController.h"
#include "game/ear/levels/EarElementController.h"
#include "game/progression/EarLevelManager.h"

namespace ec::game {
namespace {

// Surface to surface distance, negative when the shapes overlap. Core segments 0.5 apart with
// radii 0.2 and 0.1 leave a gap of 0.2.
float Gap(const ReachShape& tip, const ReachShape& element) {
    return SegmentDistance(tip.a, tip.b, element.a, element.b) - tip.radius - element.radius;
}

// `p` turned about the world z axis.
glm::vec3 TurnAboutZ(glm::vec3 p, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x - s * p.y, s * p.x + c * p.y, p.z};
}

float AngleAboutZ(glm::vec3 p) { return std::atan2(p.y, p.x); }

// How far along the beam it meets the canal wall (the far side of the
// cylinder about z), or `length` when it runs along the axis.
float BeamToWall(glm::vec3 o, glm::vec3 d, float wall, float length) {
    // The result counts as a distance only because the direction is a unit vector. The clamp keeps
    // it between the origin and the beam's full length.
    const auto t = FarCylinderMeeting(o, d, wall);
    return t ? std::clamp(*t, 0.0f, length) : length;
}

// A true result also guarantees a non-null collider, which ReachNow relies on when it dereferences
// ElementCollider() afterwards.
bool OnWall(const EarElementController& e) {
    const Collider* c = e.ElementCollider();
    return !e.IsCollected() && e.InstrumentTransform() == nullptr && c && c->Enabled();
}

bool Steerable(const InstrumentStateController& instrument) {
    const IInstrumentMove* move = instrument.MoveController();
    return move && move->CanUpdate() && move->CanUpdateRotation() &&
           move->CurrentMoveSpeed() > InstrumentMoveBase::kSlowMoveSpeed;
}

}  // namespace

namespace {

// The world shape of a collider, computed again only when its fields, its
// transform or a parent changed: asked for every element several times a
// frame (its look, the canal map, the mark under the tip), and for the tip
// once per element.
struct KeptShape {
    const Collider* collider = nullptr;
    std::uint64_t fields = 0;  // its ChangeStamp (unique: a new collider at the same place differs)
    std::uint64_t at = 0;      // Transform::LatestChange() when computed
    std::uint64_t version = 0;  // unique per computation
    bool ok = false;
    ReachShape shape;
};
std::array<KeptShape, 256> g_kept;
std::uint64_t g_versions = 0;

// The gap between a tip and an element, kept while neither shape changed:
// asked for each element by its look, the canal map and the mark under the tip.
struct KeptGap {
    std::uint64_t tip = 0, element = 0;  // the shapes' versions
    float gap = 0.0f;
    // TouchReach for these margins, once asked.
    bool reachKnown = false;
    float touchMargin = 0.0f, depthMargin = 0.0f;
    ElementReach reach = ElementReach::None;
};
std::array<KeptGap, 256> g_gaps;

bool ComputeShape(const Collider& collider, ReachShape& out) {
    const Transform& t = collider.GetTransform();
    const ColliderShape s = collider.Shape(t.LossyScale());
    if (s.empty) return false;
    const glm::quat r = t.Rotation();
    const glm::vec3 centre = t.Position() + r * s.offset;
    if (s.kind == ColliderShape::Kind::Sphere) {
        out = {centre, centre, s.size.x};
        return true;
    }
    if (s.kind == ColliderShape::Kind::Capsule) {
        glm::vec3 axis{0.0f};
        axis[std::clamp(static_cast<int>(s.size.z), 0, 2)] = 1.0f;
        const glm::vec3 half = r * axis * (s.size.y * 0.5f);
        out = {centre - half, centre + half, s.size.x};
        return true;
    }
    return false;
}

const KeptShape& Kept(const Collider& collider) {
    KeptShape& k = g_kept[(reinterpret_cast<std::uintptr_t>(&collider) >> 4) % g_kept.size()];
    if (k.collider != &collider || k.fields != collider.ChangeStamp() || collider.GetTransform().ChangedSince(k.at)) {
        k.collider = &collider;
        k.fields = collider.ChangeStamp();
        k.at = Transform::LatestChange();
        k.version = ++g_versions;
        k.ok = ComputeShape(collider, k.shape);
    }
    return k;
}

// The kept gap of a tip and an element, or null when either has no shape.
// The two may share a slot of the shapes kept: each is copied out first.
KeptGap* Pair(const Collider& trigger, const Collider& element, ReachShape& tip, ReachShape& shape) {
    const KeptShape& t = Kept(trigger);
    if (!t.ok) return nullptr;
    const std::uint64_t tipVersion = t.version;
    tip = t.shape;
    const KeptShape& e = Kept(element);
    if (!e.ok) return nullptr;
    shape = e.shape;
    KeptGap& g = g_gaps[(tipVersion * 31 + e.version) % g_gaps.size()];
    if (g.tip != tipVersion || g.element != e.version) g = KeptGap{tipVersion, e.version, Gap(tip, shape)};
    return &g;
}

ElementReach TouchReachAt(const ReachShape& tip, const ReachShape& element, float gap, const ReachMargins& m) {
    if (gap <= 0.0f) return ElementReach::Touching;
    if (gap <= m.touchMargin) return ElementReach::InReach;
    // The same tip turned onto the element's angle, at the depth it has now.
    const glm::vec3 mid = (element.a + element.b) * 0.5f;
    const float turn = AngleAboutZ(mid) - AngleAboutZ(tip.a);
    const ReachShape turned{TurnAboutZ(tip.a, turn), TurnAboutZ(tip.b, turn), tip.radius};
    return Gap(turned, element) <= m.depthMargin ? ElementReach::Near : ElementReach::None;
}

}  // namespace

bool ShapeOf(const Collider& collider, ReachShape& out) {
    const KeptShape& k = Kept(collider);
    if (k.ok) out = k.shape;
    return k.ok;
}

float SegmentDistance(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2) {
    // Closest points of two segments (Ericson, Real-Time Collision Detection 5.1.9).
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    constexpr float kTiny = 1e-12f;
    float s = 0.0f, t = 0.0f;
    // Segments of almost no length are handled as points, here and in the branches below, so that
    // nothing is divided by a near-zero squared length.
    if (a <= kTiny && e <= kTiny) return glm::length(r);
    if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel segments have a denominator near zero. Any start on the first segment will
            // do then, so s is 0 and t is worked out from it.
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t moves the point on the second segment, so s must be solved again for that
            // end. For (0,0,0)-(1,0,0) against (2,1,0)-(2,3,0), t comes out as -0.5 and becomes 0,
            // s is 1, and the distance is about 1.41.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return glm::length((p1 + d1 * s) - (p2 + d2 * t));
}

ElementReach TouchReach(const ReachShape& tip, const ReachShape& element, const ReachMargins& m) {
    return TouchReachAt(tip, element, Gap(tip, element), m);
}

ElementReach BeamReach(glm::vec3 origin, glm::vec3 direction, float maxLength, const ReachShape& element,
                       const ReachMargins& m) {
    const float length = BeamToWall(origin, direction, m.wallRadius, maxLength);
    // The element stands out of the wall: the beam may meet it up to its radius beyond.
    const glm::vec3 end = origin + direction * (length + element.radius);
    // Zero or less means the beam touches the element. With a beamMargin of 0.1, a miss by 0.05 is
    // Near and one by 0.2 is None.
    const float d = SegmentDistance(origin, end, element.a, element.b) - element.radius;
    if (d <= 0.0f) return ElementReach::InReach;
    return d <= m.beamMargin ? ElementReach::Near : ElementReach::None;
}

ElementReach ReachNow(const EarElementController& element, const ReachMargins& m) {
    if (element.IsCollected() || element.ElementType() == game::EarElementType::None ||
        element.ElementType() != EarLevelManager::CurrentEarElementTypeForInstr())
        return ElementReach::None;
    const InstrumentStateController* instrument = EarLevelManager::CurrentInstrument();
    if (!instrument || !instrument->GetGameObject().ActiveInHierarchy()) return ElementReach::None;
    const IInstrumentMove* move = instrument->MoveController();
    if (!move || !move->CanUpdate()) return ElementReach::None;  // coming in or going out

    // Asked for every element each frame: only the laser's object is searched.
    const auto* laser = instrument->Type() == game::InstrumentType::Laser
                            ? instrument->GetGameObject().GetComponent<LaserCollectController>()
                            : nullptr;
    if (laser) {
        if (!element.PimpleActive()) return ElementReach::None;
        if (laser->CurrentPimple() == &element) return ElementReach::Touching;
        const GameObject* emitter = laser->laserContainer.Get();
        ReachShape shape;
        if (!emitter || !OnWall(element) || !ShapeOf(*element.ElementCollider(), shape)) return ElementReach::None;
        if (laser->IsLocked()) return ElementReach::None;  // frozen on another pimple
        const Transform& e = emitter->GetTransform();
        return BeamReach(e.Position(), glm::normalize(e.Forward()), LaserCollectController::kRayLength, shape, m);
    }

    // Wax on the hook, hair in the tweezers: the one being worked on.
    if (element.InstrumentTransform() != nullptr) return ElementReach::Touching;
    const Collider* trigger = instrument->sphereTrigger.Get();
    if (!trigger || !OnWall(element) || !Steerable(*instrument)) return ElementReach::None;
    ReachShape tip, shape;
    KeptGap* g = Pair(*trigger, *element.ElementCollider(), tip, shape);
    if (!g) return ElementReach::None;
    if (!g->reachKnown || g->touchMargin != m.touchMargin || g->depthMargin != m.depthMargin) {
        g->reach = TouchReachAt(tip, shape, g->gap, m);
        g->reachKnown = true;
        g->touchMargin = m.touchMargin;
        g->depthMargin = m.depthMargin;
    }
    return g->reach;
}

float PimpleDanger(const EarElementController& element, float margin) {
    if (element.ElementType() != game::EarElementType::Pimple || !element.PimpleActive() || element.IsCollected() ||
        EarLevelManager::CurrentEarElementTypeForInstr() == game::EarElementType::Pimple || !(margin > 0.0f))
        return 0.0f;
    const InstrumentStateController* instrument = EarLevelManager::CurrentInstrument();
    if (!instrument || !instrument->GetGameObject().ActiveInHierarchy()) return 0.0f;
    const IInstrumentMove* move = instrument->MoveController();
    if (!move || !move->CanUpdate()) return 0.0f;
    const Collider* trigger = instrument->sphereTrigger.Get();
    if (!trigger || !OnWall(element)) return 0.0f;
    ReachShape tip, shape;
    const KeptGap* g = Pair(*trigger, *element.ElementCollider(), tip, shape);
    return g ? std::clamp(1.0f - g->gap / margin, 0.0f, 1.0f) : 0.0f;
}

InstrumentAim AimNow(const ReachMargins& m) {
    InstrumentAim aim;
    const InstrumentStateController* instrument = EarLevelManager::CurrentInstrument();
    if (!instrument || !instrument->GetGameObject().ActiveInHierarchy()) return aim;
    const IInstrumentMove* move = instrument->MoveController();
    aim.steerable = move && move->CanUpdate();
    if (const auto* laser = instrument->GetGameObject().GetComponent<LaserCollectController>()) {
        const GameObject* emitter = laser->laserContainer.Get();
        if (!emitter) return aim;
        const Transform& e = emitter->GetTransform();
        const glm::vec3 origin = e.Position(), dir = glm::normalize(e.Forward());
        aim.point = origin + dir * BeamToWall(origin, dir, m.wallRadius, LaserCollectController::kRayLength);
        aim.laser = true;
    } else {
        const Collider* trigger = instrument->sphereTrigger.Get();
        ReachShape tip;
        if (!trigger || !ShapeOf(*trigger, tip)) return aim;
        aim.point = tip.a;
        aim.radius = tip.radius;
    }
    aim.shown = aim.point.z >= 0.0f;  // still outside the ear while coming in or going out
    aim.at = ToCanal(aim.point);
    return aim;
}

}  // namespace ec::game
