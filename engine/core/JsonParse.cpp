/*
 * Parses JSON from a stream or a text through one shared template, which turns both the depth
 * limit and the parser's errors into a message and an empty result.
 */
#include "engine/core/JsonParse.h"

#include <fmt/format.h>

namespace ec {
namespace {

struct TooDeep {};

template <class Input> std::optional<nlohmann::json> Parse(Input&& input, std::string& error, bool allowComments) {
    const nlohmann::json::parser_callback_t limit = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        // `depth` counts the containers already open, so 64 nested levels pass and the start of
        // the 65th throws. Returning false would only discard that value and parse on.
        if (depth >= kMaxJsonDepth &&
            (event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start))
            throw TooDeep{};
        return true;
    };
    try {
        return nlohmann::json::parse(std::forward<Input>(input), limit, true, allowComments);
    } catch (const TooDeep&) {
        error = fmt::format("nested more than {} levels deep", kMaxJsonDepth);
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

}  // namespace

std::optional<nlohmann::json> ParseJson(std::istream& in, std::string& error, bool allowComments) {
    return Parse(in, error, allowComments);
}

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error, bool allowComments) {
    return Parse(text, error, allowComments);
}

}  // namespace ec
