// Parses a JSON text from a data file, a script or a stored value, in time
// linear in its length, refusing nesting deeper than kMaxJsonDepth (the parser
// itself copes, but everything that walks a document afterwards recurses) and
// a key given twice in one object (one of the two would be lost unseen).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <nlohmann/json.hpp>

namespace ec {

inline constexpr int kMaxJsonDepth = 64;

// The document, or nullopt with `error` set to one line (the parser's own
// message with its position, the depth limit or the twice-given key).
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error, bool allowComments = false);

// `j[key]` when `j` is an object holding a string there, else `fallback`.
// (nlohmann's value() throws a type error for a key of another type.)
inline std::string StringOr(const nlohmann::json& j, std::string_view key, std::string fallback) {
    if (!j.is_object()) return fallback;
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::move(fallback);
}

}  // namespace ec
