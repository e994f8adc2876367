// The typed values of the save store. The platform knows no game
// enumerations: an enumeration is kept as its integer under its own kind
// (EnumInt), and the framework maps it back to its type.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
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

// Keys are short ("LLI", "TMP_CA"): FNV-1a over their bytes costs a few
// multiplies, and hashing the view lets a look-up make no string.
struct SaveKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
        std::uint64_t h = 14695981039346656037ull;
        for (const char c : key) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }
};
// Compared in line: a call to memcmp costs more than a short key's bytes.
struct SaveKeyEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
};
// Every value of a store, by key.
using SaveValues = std::unordered_map<std::string, SaveValue, SaveKeyHash, SaveKeyEqual>;
// "bool", "int", "float", "double", "enum".
std::string_view KindName(SaveValueKind kind);

}  // namespace ec::platform
