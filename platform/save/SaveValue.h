// The typed values of the save store. The platform knows no game
// enumerations: an enumeration is kept as its integer under its own kind
// (EnumInt), and the framework maps it back to its type.
#pragma once
#include <cstdint>
#include <string_view>
#include <variant>

namespace ec::platform {

struct EnumInt {
    std::int32_t value = 0;
    bool operator==(const EnumInt&) const = default;
};

using SaveValue = std::variant<bool, std::int32_t, float, double, EnumInt>;

// The type tag written next to each value in the file. The numbers are part of
// the file format: never renumber them.
enum class SaveValueKind : int { Bool = 1, Int32 = 2, Float = 3, Double = 4, EnumInt = 5 };

SaveValueKind KindOf(const SaveValue& value);
// "bool", "int", "float", "double", "enum".
std::string_view KindName(SaveValueKind kind);

}  // namespace ec::platform
