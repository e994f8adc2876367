// Parses a JSON text from a data file, a script or a stored value, refusing
// nesting deeper than kMaxJsonDepth: the parser itself copes, but everything
// that walks a document afterwards (loaders, messages, copies) recurses.
#pragma once
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <nlohmann/json.hpp>

namespace ec {

inline constexpr int kMaxJsonDepth = 64;

// The document, or nullopt with `error` set to one line (the parser's own
// message with its position, or the depth limit).
std::optional<nlohmann::json> ParseJson(std::istream& in, std::string& error, bool allowComments = false);
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error, bool allowComments = false);

}  // namespace ec
