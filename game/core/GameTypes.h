// The game's enumerations: instruments, ear elements, emoji and effects, with
// their names (the trace and the data files write enumerations by name).
// The framework's own (scene locations, screens, game state, fades, haptic
// patterns) are in framework/core/SharedTypes.h.
#pragma once
#include <array>
#include <string_view>
#include "engine/core/EnumNames.h"

namespace ec::game {

// Saved under "NTOIT" as its number (SaveManager's enumeration kind): never renumber.
enum class InstrumentType : int { None = 0, Brush = 1, Hook = 2, Tweezers = 3, Laser = 4 };
enum class EarElementType : int { None = 0, Debris = 1, Pimple = 2, Wax = 3, Hair = 4 };
enum class EmojiType : int { None = 0, Happy = 1, Sad = 2, Normal = 3 };
enum class VfxType : int { None = 0, PimpleHit = 1, PimpleExplosion = 2 };

}  // namespace ec::game

namespace ec {
// Names by value. Values are contiguous from 0.
template <> struct EnumNames<game::InstrumentType> { static constexpr std::array<std::string_view, 5> names{"None", "Brush", "Hook", "Tweezers", "Laser"}; };
template <> struct EnumNames<game::EarElementType> { static constexpr std::array<std::string_view, 5> names{"None", "Debris", "Pimple", "Wax", "Hair"}; };
template <> struct EnumNames<game::EmojiType> { static constexpr std::array<std::string_view, 4> names{"None", "Happy", "Sad", "Normal"}; };
template <> struct EnumNames<game::VfxType> { static constexpr std::array<std::string_view, 3> names{"None", "PimpleHit", "PimpleExplosion"}; };
}  // namespace ec
