// The typed values of the save store. The platform knows no game
// enumerations: an enumeration is kept as its integer under its own kind
// (EnumInt), and the framework maps it back to its type.
#pragma once
#include <cstdint>
#include <cstring>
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

// Keys are short ("LLI", "TMP_CA"): a key of at most 8 bytes packs into one
// word (its bytes, read with a few loads and no loop), and the hash is that
// word and the length mixed by one multiply. Hashing the view lets a look-up
// make no string. Only tables in memory use it, never the file.
struct SaveKeyDigest {
    std::uint64_t word = 0;  // a short key's bytes (one-to-one for a given length up to 8)
    std::size_t size = 0;
    std::size_t hash = 0;

    static constexpr std::size_t kShort = 8;

    explicit SaveKeyDigest(std::string_view key) noexcept : size(key.size()) {
        const char* p = key.data();
        const std::size_t n = key.size();
        std::uint64_t h = n * 0x9E3779B97F4A7C15ull;
        if (n > kShort) {
            for (std::size_t i = 0; i + 8 < n; i += 8) h = (h ^ Load<std::uint64_t>(p + i)) * 0xBF58476D1CE4E5B9ull;
            word = Load<std::uint64_t>(p + n - 8);
        } else if (n >= 4) {
            word = Load<std::uint32_t>(p) | std::uint64_t{Load<std::uint32_t>(p + n - 4)} << 32;
        } else if (n > 0) {
            word = Byte(p[0]) | Byte(p[n / 2]) << 8 | Byte(p[n - 1]) << 16;
        }
        h = (h ^ word) * 0x94D049BB133111EBull;
        hash = static_cast<std::size_t>(h ^ (h >> 31));
    }

private:
    template <class W> static W Load(const char* p) {
        W w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    static std::uint64_t Byte(char c) { return static_cast<unsigned char>(c); }
};

struct SaveKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return SaveKeyDigest(key).hash; }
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
