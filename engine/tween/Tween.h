// Handle of one tween or delayed call. A handle is an id plus a generation:
// once its tween has completed or was killed the handle is inert (every query
// answers "not active", every setter does nothing), and it never refers to a
// newer tween that reuses the same slot. Handles are cheap values; copy them.
//
// Setup is chained right after creation:
//   Tween t = Tweens::Scale(tr, 1.0f, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete([this] { Ready(); });
// SetDelay and SetRelative only take effect before the tween has started
// (while it waits out its delay at the latest).
#pragma once
#include <cstdint>
#include "engine/tween/Ease.h"
#include "engine/tween/InplaceFunction.h"

namespace ec {

class GameObject;
class Component;

enum class LoopType : int {
    Restart = 0,  // every loop runs from start to end
    Yoyo,         // odd loops run backwards, from end to start
    Incremental,  // each loop starts where the previous ended (adds end - start)
};

enum class RotateMode : int {
    Fast = 0,       // the shortest way on each Euler axis (never more than 180 degrees)
    FastBeyond360,  // from the current angles to the given ones, as written (turns beyond 360 allowed)
};

template <> struct EnumNames<LoopType> {
    static constexpr std::array<std::string_view, 3> names{"Restart", "Yoyo", "Incremental"};
};
template <> struct EnumNames<RotateMode> {
    static constexpr std::array<std::string_view, 2> names{"Fast", "FastBeyond360"};
};

// A callback of a tween; closures up to 32 bytes are stored without allocation.
using TweenCallback = InplaceFunction<void()>;

class Tween {
public:
    Tween() = default;

    // True while the tween exists: waiting out its delay, playing or paused.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }

    Tween SetEase(Ease ease) const;
    // `overshoot`: the ease's extra parameter (Back: overshoot, Flash: number of flashes).
    Tween SetEase(Ease ease, float overshoot) const;
    // `period`: the Flash family's dip hold, in [0, 1].
    Tween SetEase(Ease ease, float overshoot, float period) const;
    Tween SetDelay(float seconds) const;
    // loops: number of plays (1 = once, 0 counts as 1), -1 (or any negative) = endless.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // Advance on unscaled time (ignoring the time scale) instead of game time.
    Tween SetUnscaledTime(bool unscaled = true) const;
    // The end value is an offset from the value at start.
    Tween SetRelative(bool relative = true) const;
    // Key for Tweens::Kill(target) and Tweens::IsTweening(target).
    Tween SetTarget(const void* target) const;
    // Keyed by the object or component, and killed silently (no callbacks) once it is
    // destroyed: what shortcuts of other layers use (a UI image's colour, say).
    Tween SetTarget(const GameObject& object) const;
    Tween SetTarget(const Component& component) const;
    // Kills the tween silently (no callbacks) once the object or component is destroyed:
    // link a tween to the component whose members its setter or callbacks touch.
    Tween SetLink(const GameObject& object) const;
    Tween SetLink(const Component& component) const;

    // Each replaces a previous callback of the same kind.
    Tween OnStart(TweenCallback cb) const;         // once, when the delay is over, after start values are read
    Tween OnUpdate(TweenCallback cb) const;        // each frame it advances, after the value is applied
    Tween OnStepComplete(TweenCallback cb) const;  // at the end of each loop (the last one included)
    Tween OnComplete(TweenCallback cb) const;      // when every loop is done (never for endless loops)
    Tween OnKill(TweenCallback cb) const;          // when it goes away: completed or killed

    // Kills the tween where it stands; with `complete` it first jumps to its end and
    // runs its completion (endless loops cannot complete: they are only killed).
    void Kill(bool complete = false) const;
    // Jumps to the end and completes (no effect on endless loops).
    void Complete() const;
    void Pause() const;
    void Play() const;

    // Elapsed time as a fraction in [0, 1], delay not counted. With includeLoops the
    // fraction is of all loops (for endless loops: of the current loop).
    float ElapsedPercentage(bool includeLoops = true) const;
    // Seconds played, delay not counted.
    float Elapsed(bool includeLoops = true) const;
    // Seconds of one loop, or of all loops (-1 for endless loops).
    float Duration(bool includeLoops = true) const;
    float Delay() const;
    int Loops() const;
    int CompletedLoops() const;

    bool operator==(const Tween&) const = default;

private:
    friend class TweenSystem;
    Tween(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0: never a tween
};

}  // namespace ec
