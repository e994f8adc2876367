// The tween library's facade: every animation of the game starts here.
//
//   Tween t = Tweens::LocalMove(tr, {0, 1, 0}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f);
//   Tweens::To([this] { return range; }, [this](float v) { range = v; }, 3.0f, 0.3f);
//   Tweens::DelayedCall(0.5f, [this] { OpenPopUp(); });       // unscaled time
//   Tweens::KillAll();                                        // scene switch: nothing completes
//
// Durations and delays are seconds. Tweens advance in Tweens::Update (called
// once per frame by the engine after routines), in creation order; tweens made
// during an update start advancing the next frame. Start values are read when
// the delay is over. Without SetEase a tween uses kDefaultEase (OutSine).
// Transform shortcuts target the transform and are killed silently (no
// callbacks) when its object is destroyed; they are keyed by the transform for
// Kill(target). Punches and shakes act on local values (position, Euler
// degrees of the local rotation, local scale) and return there at the end.
//
// Not here: sequences, paths, UI colours (the UI layer builds its one-line
// shortcuts on To with glm::vec4 / float).
#pragma once
#include <functional>
#include <type_traits>
#include <utility>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace ec {

class Transform;

namespace tween_detail {

// Packs a tweened value into the record's vec4 and back.
template <class T> struct ValuePack;
template <> struct ValuePack<float> {
    static constexpr auto kind = ValueKind::Float;
    static glm::vec4 ToVec(float v) { return {v, 0, 0, 0}; }
    static float FromVec(const glm::vec4& v) { return v.x; }
};
template <> struct ValuePack<int> {
    static constexpr auto kind = ValueKind::Int;
    static glm::vec4 ToVec(int v) { return {static_cast<float>(v), 0, 0, 0}; }
    static int FromVec(const glm::vec4& v) { return static_cast<int>(v.x); }
};
template <> struct ValuePack<glm::vec2> {
    static constexpr auto kind = ValueKind::Vec2;
    static glm::vec4 ToVec(const glm::vec2& v) { return {v, 0, 0}; }
    static glm::vec2 FromVec(const glm::vec4& v) { return {v.x, v.y}; }
};
template <> struct ValuePack<glm::vec3> {
    static constexpr auto kind = ValueKind::Vec3;
    static glm::vec4 ToVec(const glm::vec3& v) { return {v, 0}; }
    static glm::vec3 FromVec(const glm::vec4& v) { return {v.x, v.y, v.z}; }
};
template <> struct ValuePack<glm::vec4> {
    static constexpr auto kind = ValueKind::Vec4;
    static glm::vec4 ToVec(const glm::vec4& v) { return v; }
    static glm::vec4 FromVec(const glm::vec4& v) { return v; }
};
template <> struct ValuePack<glm::quat> {
    static constexpr auto kind = ValueKind::Quat;
    static glm::vec4 ToVec(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
    static glm::quat FromVec(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
};

}  // namespace tween_detail

class Tweens {
public:
    // --- the engine's entry point -------------------------------------------------
    // Advances every tween and delayed call: game-time ones by gameDelta, unscaled
    // ones by unscaledDelta.
    static void Update(double gameDelta, double unscaledDelta);

    // --- generic values -----------------------------------------------------------
    // Tweens what `getter` returns (float, int, glm::vec2/3/4 or glm::quat) to `end`,
    // writing through `setter`. Ints round to the nearest integer; quaternions slerp.
    template <class G, class S, class T = std::decay_t<std::invoke_result_t<G&>>>
    static Tween To(G&& getter, S&& setter, std::type_identity_t<T> end, float duration) {
        using Pack = tween_detail::ValuePack<T>;
        return Make(tween_detail::Motion::To, Pack::kind,
                    tween_detail::Getter([g = std::forward<G>(getter)]() mutable { return Pack::ToVec(g()); }),
                    tween_detail::Setter([s = std::forward<S>(setter)](const glm::vec4& v) mutable { s(Pack::FromVec(v)); }),
                    Pack::ToVec(end), duration);
    }
    // From `from` to `to`, handing each value to `setter` (no getter).
    template <class T, class S>
    static Tween Value(T from, std::type_identity_t<T> to, float duration, S&& setter) {
        return To([from] { return from; }, std::forward<S>(setter), to, duration);
    }
    // Damped oscillation of a vec3 around its start along `punch` (docs/tweens.md).
    template <class G, class S>
    static Tween Punch(G&& getter, S&& setter, const glm::vec3& punch, float duration, int vibrato = 10,
                       float elasticity = 1.0f) {
        Tween t = MakeVec3(tween_detail::Motion::Punch, std::forward<G>(getter), std::forward<S>(setter), punch, duration);
        SetShape(t, vibrato, elasticity, 0.0f, true);
        return t;
    }
    // Random shake of a vec3 around its start; randomness in degrees (0..180).
    template <class G, class S>
    static Tween Shake(G&& getter, S&& setter, float duration, const glm::vec3& strength, int vibrato = 10,
                       float randomness = 90.0f, bool fadeOut = true) {
        Tween t = MakeVec3(tween_detail::Motion::Shake, std::forward<G>(getter), std::forward<S>(setter), strength, duration);
        SetShape(t, vibrato, 1.0f, randomness, fadeOut);
        return t;
    }

    // Calls `callback` once `delay` seconds have passed; unscaled time unless told otherwise.
    static Tween DelayedCall(float delay, TweenCallback callback, bool unscaledTime = true);

    // --- transforms: world position ----------------------------------------------
    static Tween Move(Transform& t, const glm::vec3& to, float duration);
    static Tween MoveX(Transform& t, float to, float duration);
    static Tween MoveY(Transform& t, float to, float duration);
    static Tween MoveZ(Transform& t, float to, float duration);
    // local position
    static Tween LocalMove(Transform& t, const glm::vec3& to, float duration);
    static Tween LocalMoveX(Transform& t, float to, float duration);
    static Tween LocalMoveY(Transform& t, float to, float duration);
    static Tween LocalMoveZ(Transform& t, float to, float duration);
    // rotation, by Euler degrees (world / local) or by quaternion (slerp)
    static Tween Rotate(Transform& t, const glm::vec3& toEuler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform& t, const glm::vec3& toEuler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween Rotate(Transform& t, const glm::quat& to, float duration);
    static Tween LocalRotate(Transform& t, const glm::quat& to, float duration);
    // local scale
    static Tween Scale(Transform& t, float to, float duration);
    static Tween Scale(Transform& t, const glm::vec3& to, float duration);
    // punches and shakes of local values
    static Tween PunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    static Tween PunchRotation(Transform& t, const glm::vec3& punchDegrees, float duration, int vibrato = 10, float elasticity = 1.0f);
    static Tween PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
    static Tween ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakePosition(Transform& t, float duration, float strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(Transform& t, float duration, const glm::vec3& strengthDegrees, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeRotation(Transform& t, float duration, float strengthDegrees, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform& t, float duration, float strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

    // --- control --------------------------------------------------------------------
    // Kills every tween keyed by `target` (SetTarget, or the transform of a shortcut).
    // Returns how many.
    static int Kill(const void* target, bool complete = false);
    // Kills every tween and delayed call; nothing completes unless `complete`.
    static int KillAll(bool complete = false);
    static bool IsTweening(const void* target);
    static int ActiveCount();
    // Grows the pool so that n tweens can exist without allocating.
    static void Reserve(std::size_t n);
    // Uniform [0, 1) source for shakes (the engine passes its seeded source);
    // null restores the built-in std::mt19937 with its default seed.
    static void SetRandomSource(std::function<float()> source);

private:
    static Tween Make(tween_detail::Motion motion, tween_detail::ValueKind kind, tween_detail::Getter getter,
                      tween_detail::Setter setter, const glm::vec4& end, float duration);
    static void SetShape(const Tween& t, int vibrato, float elasticity, float randomness, bool fadeOut);
    template <class G, class S>
    static Tween MakeVec3(tween_detail::Motion motion, G&& getter, S&& setter, const glm::vec3& v, float duration) {
        using Pack = tween_detail::ValuePack<glm::vec3>;
        return Make(motion, tween_detail::ValueKind::Vec3,
                    tween_detail::Getter([g = std::forward<G>(getter)]() mutable { return Pack::ToVec(g()); }),
                    tween_detail::Setter([s = std::forward<S>(setter)](const glm::vec4& x) mutable { s(Pack::FromVec(x)); }),
                    glm::vec4(v, 0.0f), duration);
    }
    static Tween OnTransform(Tween t, Transform& target);
};

}  // namespace ec
