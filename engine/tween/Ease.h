// Easing curves of the tween library: f(t) for t in [0, 1], f(0) = 0 and
// f(1) = 1 for every curve (Back curves leave [0, 1] in between).
// Standard Penner equations for Sine, Expo, Back and Bounce. The Flash family
// is our own shape (see docs/tweens.md): `overshoot` is the number of flashes
// (its whole part, at least 1) and `period` how much each later dip is held
// up (0 = every dip falls back to the start, 1 = the dips climb toward the end).
// Overshoot is the extra parameter of Back and Flash only; other curves ignore it.
#pragma once
#include <array>
#include <string_view>
#include "engine/core/EnumNames.h"

namespace ec {

enum class Ease : int {
    Linear = 0,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

inline constexpr float kDefaultOvershoot = 1.70158f;
inline constexpr float kDefaultPeriod = 0.0f;
// The ease of a tween created without SetEase.
inline constexpr Ease kDefaultEase = Ease::OutSine;

// Evaluates the curve at t (clamped to [0, 1]).
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = kDefaultPeriod);

template <> struct EnumNames<Ease> {
    static constexpr std::array<std::string_view, 15> names{
        "Linear", "OutSine", "InOutSine", "InExpo", "OutExpo", "InOutExpo", "InBack", "OutBack",
        "InOutBack", "InBounce", "OutBounce", "Flash", "InFlash", "OutFlash", "InOutFlash"};
};

}  // namespace ec
