// The Transform shortcuts of the tween facade: getters and setters over one
// transform, keyed by it and linked to its object's liveness.
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace ec {

using namespace tween_detail;

namespace {

// The shortcut writes straight to the transform (its setter stays for the record's sake).
Tween WriteDirect(Tween t, Transform& target, tween_detail::Direct where) {
    // A handle that no longer resolves is returned untouched, so callers can wrap a tween without
    // checking it first.
    if (Record* r = TweenSystem::Current().Resolve(t)) {
        r->transform = &target;
        r->direct = where;
    }
    return t;
}

}  // namespace

Tween Tweens::OnTransform(Tween t, Transform& target) {
    // The order matters: SetTarget is given the game object, and the key is written afterwards so
    // that the transform is what the record ends up with.
    t.SetTarget(target.GetGameObject());  // ends with the object
    if (Record* r = TweenSystem::Current().Resolve(t)) ColdOf(*r).target = &target;  // keyed by the transform
    return t;
}

namespace {

// The space is chosen once, when the closure is made, not on each read. The closure holds a bare
// pointer, so it must not run after the transform is gone; OnTransform's link to the object is
// what ends the tween in time.
Getter EulerGetter(Transform* t, bool world) {
    if (world) return [t] { return glm::vec4(t->EulerAngles(), 0.0f); };
    return [t] { return glm::vec4(t->LocalEulerAngles(), 0.0f); };
}
// Counterpart of EulerGetter: w is only padding there and is dropped here. Both must be made with
// the same world flag, or the tween would read one space and write the other.
Setter EulerSetter(Transform* t, bool world) {
    if (world) return [t](const glm::vec4& v) { t->SetEulerAngles(glm::vec3(v)); };
    return [t](const glm::vec4& v) { t->SetLocalEulerAngles(glm::vec3(v)); };
}

}  // namespace

Tween Tweens::Move(Transform& t, const glm::vec3& to, float duration) {
    Transform* p = &t;
    // Works from the inside out: To makes the tween, OnTransform ties it to the object, and
    // WriteDirect tags its record with the property to write.
    return WriteDirect(
        OnTransform(To([p] { return p->Position(); }, [p](const glm::vec3& v) { p->SetPosition(v); }, to, duration), t),
        t, Direct::Position);
}

Tween Tweens::LocalMove(Transform& t, const glm::vec3& to, float duration) {
    Transform* p = &t;
    // The Direct tag has to name the same property as the closures, because the tagged write goes
    // straight to the transform while the start value is read through the getter.
    return WriteDirect(OnTransform(To([p] { return p->LocalPosition(); }, [p](const glm::vec3& v) { p->SetLocalPosition(v); },
                                 to, duration),
                              t),
                  t, Direct::LocalPosition);
}

namespace {

// One axis of the world or local position; the other axes are read each frame,
// so other motion on them is kept.
Tween AxisMove(Transform& t, bool world, int axis, float to, float duration) {
    Transform* p = &t;
    // Copied into both closures below, so reading and writing agree on the space.
    auto get = [p, world] { return world ? p->Position() : p->LocalPosition(); };
    return Tweens::To([get, axis] { return get()[axis]; },
                      [get, p, world, axis](float v) {
                          // With the position at (1, 2, 3), axis 1 and v = 5, this writes (1, 5,
                          // 3). A MoveX and a MoveZ can therefore run on one transform together.
                          glm::vec3 pos = get();
                          pos[axis] = v;
                          if (world) p->SetPosition(pos);
                          else p->SetLocalPosition(pos);
                      },
                      to, duration);
}

}  // namespace

// Axis tweens get no Direct tag: the tags used in this file name whole vectors, while these must
// go through AxisMove's setter to keep the other two axes.
Tween Tweens::MoveX(Transform& t, float to, float duration) { return OnTransform(AxisMove(t, true, 0, to, duration), t); }
Tween Tweens::MoveY(Transform& t, float to, float duration) { return OnTransform(AxisMove(t, true, 1, to, duration), t); }
Tween Tweens::MoveZ(Transform& t, float to, float duration) { return OnTransform(AxisMove(t, true, 2, to, duration), t); }
Tween Tweens::LocalMoveX(Transform& t, float to, float duration) { return OnTransform(AxisMove(t, false, 0, to, duration), t); }
Tween Tweens::LocalMoveY(Transform& t, float to, float duration) { return OnTransform(AxisMove(t, false, 1, to, duration), t); }
Tween Tweens::LocalMoveZ(Transform& t, float to, float duration) { return OnTransform(AxisMove(t, false, 2, to, duration), t); }

Tween Tweens::Rotate(Transform& t, const glm::vec3& toEuler, float duration, RotateMode mode) {
    // Built with Make so that the value is marked as Euler angles; a vec3 passed to To would carry
    // no such mark. The mode is no argument of Make and is stored in the record afterwards.
    Tween tw = OnTransform(Make(Motion::To, ValueKind::Euler, EulerGetter(&t, true), EulerSetter(&t, true),
                                glm::vec4(toEuler, 0.0f), duration),
                           t);
    if (Record* r = TweenSystem::Current().Resolve(tw)) ColdOf(*r).rotateMode = mode;
    return tw;
}

Tween Tweens::LocalRotate(Transform& t, const glm::vec3& toEuler, float duration, RotateMode mode) {
    // Same path as the world version, with false passed to both the getter and the setter.
    Tween tw = OnTransform(Make(Motion::To, ValueKind::Euler, EulerGetter(&t, false), EulerSetter(&t, false),
                                glm::vec4(toEuler, 0.0f), duration),
                           t);
    if (Record* r = TweenSystem::Current().Resolve(tw)) ColdOf(*r).rotateMode = mode;
    return tw;
}

Tween Tweens::Rotate(Transform& t, const glm::quat& to, float duration) {
    Transform* p = &t;
    // There is no RotateMode here, because a quaternion names an orientation and not a number of
    // turns: a full 360 degrees is the same orientation as none.
    return OnTransform(To([p] { return p->Rotation(); }, [p](const glm::quat& q) { p->SetRotation(q); }, to, duration), t);
}

Tween Tweens::LocalRotate(Transform& t, const glm::quat& to, float duration) {
    Transform* p = &t;
    return OnTransform(
        To([p] { return p->LocalRotation(); }, [p](const glm::quat& q) { p->SetLocalRotation(q); }, to, duration), t);
}

// Works on the local scale only, so a parent's scale still multiplies the result.
Tween Tweens::Scale(Transform& t, const glm::vec3& to, float duration) {
    Transform* p = &t;
    return WriteDirect(
        OnTransform(To([p] { return p->LocalScale(); }, [p](const glm::vec3& v) { p->SetLocalScale(v); }, to, duration), t),
        t, Direct::LocalScale);
}

// The one value becomes the target on each axis: a scale of (1, 3, 1) tweened to 2 heads for (2,
// 2, 2) and loses its proportions. The vec3 also selects the other overload; a bare float would
// call this one again without end.
Tween Tweens::Scale(Transform& t, float to, float duration) { return Scale(t, glm::vec3(to), duration); }

namespace {

// One object serves as both getter and setter: called with no argument it reads, called with a
// vector it writes. It can thus be passed twice to Punch or Shake.
struct LocalPositionAccess {
    Transform* p;
    glm::vec3 operator()() const { return p->LocalPosition(); }
    void operator()(const glm::vec3& v) const { p->SetLocalPosition(v); }
};
struct LocalScaleAccess {
    Transform* p;
    glm::vec3 operator()() const { return p->LocalScale(); }
    void operator()(const glm::vec3& v) const { p->SetLocalScale(v); }
};

// Rotation punches and shakes compose Euler-degree offsets onto the local
// rotation read at start (ValueKind::Quat with a punch or shake motion).
Getter LocalRotationGetter(Transform* p) {
    // Packs the quaternion with w last. LocalRotationSetter depends on this order.
    return [p] {
        const glm::quat q = p->LocalRotation();
        return glm::vec4(q.x, q.y, q.z, q.w);
    };
}
Setter LocalRotationSetter(Transform* p) {
    // The constructor is called with w first, unlike the packed vec4. The identity arrives as (0,
    // 0, 0, 1) and becomes quat(1, 0, 0, 0); passing the components straight through would
    // scramble the rotation.
    return [p](const glm::vec4& v) { p->SetLocalRotation(glm::quat(v.w, v.x, v.y, v.z)); };
}

}  // namespace

Tween Tweens::PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    LocalPositionAccess a{&t};
    return WriteDirect(OnTransform(Punch(a, a, punch, duration, vibrato, elasticity), t), t, Direct::LocalPosition);
}

Tween Tweens::PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    LocalScaleAccess a{&t};
    return WriteDirect(OnTransform(Punch(a, a, punch, duration, vibrato, elasticity), t), t, Direct::LocalScale);
}

Tween Tweens::PunchRotation(Transform& t, const glm::vec3& punchDegrees, float duration, int vibrato, float elasticity) {
    // The vec4 holds the size of the punch in degrees, not a rotation to end at.
    Tween tw = OnTransform(Make(Motion::Punch, ValueKind::Quat, LocalRotationGetter(&t), LocalRotationSetter(&t),
                                glm::vec4(punchDegrees, 0.0f), duration),
                           t);
    // A punch curve takes no randomness or fade, so the last two arguments are only fillers; its
    // damping is built into PunchOffset.
    SetShape(tw, vibrato, elasticity, 0.0f, true);
    return tw;
}

Tween Tweens::ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato, float randomness,
                            bool fadeOut) {
    LocalPositionAccess a{&t};
    return WriteDirect(OnTransform(Shake(a, a, duration, strength, vibrato, randomness, fadeOut), t), t, Direct::LocalPosition);
}

Tween Tweens::ShakeScale(Transform& t, float duration, const glm::vec3& strength, int vibrato, float randomness,
                         bool fadeOut) {
    LocalScaleAccess a{&t};
    return WriteDirect(OnTransform(Shake(a, a, duration, strength, vibrato, randomness, fadeOut), t), t, Direct::LocalScale);
}

Tween Tweens::ShakeRotation(Transform& t, float duration, const glm::vec3& strengthDegrees, int vibrato,
                            float randomness, bool fadeOut) {
    // Like PunchRotation, this has no Direct tag, so the result is written through the quaternion
    // setter.
    Tween tw = OnTransform(Make(Motion::Shake, ValueKind::Quat, LocalRotationGetter(&t), LocalRotationSetter(&t),
                                glm::vec4(strengthDegrees, 0.0f), duration),
                           t);
    // The 1.0 fills the elasticity slot, which ShakeOffset does not take.
    SetShape(tw, vibrato, 1.0f, randomness, fadeOut);
    return tw;
}

Tween Tweens::ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    // Equal strength on the three axes favours none of them, so the base axis of the shake is
    // simply the random unit vector drawn from the seed.
    return ShakePosition(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    // The strength is in degrees, applied to the three Euler offsets alike.
    return ShakeRotation(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    // Equal strength does not mean uniform scaling: the offset follows a random direction, so the
    // axes change by different amounts and the object is distorted while it shakes.
    return ShakeScale(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

}  // namespace ec
