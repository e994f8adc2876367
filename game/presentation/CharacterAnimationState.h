// The states of a Room patient's animator; also the values of its integer
// parameter "State". The code sets WalkToChair to InNotHappy; GoOut follows
// IsHappy inside the animator.
#pragma once
#include <array>
#include <string_view>
#include "engine/core/EnumNames.h"

namespace ec::game {

enum class CharacterAnimationState : int { None = 0, WalkToChair = 1, OnChairIdle = 2, IsHappy = 3, InNotHappy = 4, GoOut = 5 };

}  // namespace ec::game

namespace ec {
template <> struct EnumNames<game::CharacterAnimationState> {
    static constexpr std::array<std::string_view, 6> names{"None", "WalkToChair", "OnChairIdle", "IsHappy", "InNotHappy", "GoOut"};
};
}  // namespace ec
