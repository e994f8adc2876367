// The framework's enumerations (scene locations, screens, game state, fades,
// haptic patterns), with their names (the trace and the data files write
// enumerations by name). The game's own are in game/core/GameTypes.h.
#pragma once
#include <array>
#include <string_view>
#include "engine/core/EnumNames.h"

namespace ec::fw {

enum class SceneLocationType : int { Room = 0, Ear = 1 };
enum class ScreenType : int { None = 0, RoomLocation = 1, EarLocation = 2, AllLocation = 3 };
enum class GameState : int { None = 0, Menu = 1, PreGame = 2, Game = 3, LevelComplete = 4, LevelFailed = 5 };
// There is no None here, so a zero-initialized FadeType is FadeIn, the fade that leads to a scene
// change.
enum class FadeType : int { FadeIn = 0, FadeOut = 1 };
// None comes last, as 9, so a zero-initialized HapticPattern is Selection and not None.
enum class HapticPattern : int {
    Selection = 0, Success = 1, Warning = 2, Failure = 3, LightImpact = 4,
    MediumImpact = 5, HeavyImpact = 6, RigidImpact = 7, SoftImpact = 8, None = 9
};

}  // namespace ec::fw

namespace ec {
// Names by value, for every enumeration above. Values are contiguous from 0.
template <> struct EnumNames<fw::SceneLocationType> { static constexpr std::array<std::string_view, 2> names{"Room", "Ear"}; };
template <> struct EnumNames<fw::ScreenType> { static constexpr std::array<std::string_view, 4> names{"None", "RoomLocation", "EarLocation", "AllLocation"}; };
template <> struct EnumNames<fw::GameState> { static constexpr std::array<std::string_view, 6> names{"None", "Menu", "PreGame", "Game", "LevelComplete", "LevelFailed"}; };
template <> struct EnumNames<fw::FadeType> { static constexpr std::array<std::string_view, 2> names{"FadeIn", "FadeOut"}; };
// Follows the enumeration's own order, with "None" at index 9 rather than 0.
template <> struct EnumNames<fw::HapticPattern> {
    static constexpr std::array<std::string_view, 10> names{"Selection", "Success", "Warning", "Failure", "LightImpact",
                                                            "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact", "None"};
};

}  // namespace ec

namespace ec::fw {
using ec::EnumFromName;
using ec::NameOf;
}  // namespace ec::fw
