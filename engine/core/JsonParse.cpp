/*
 * Builds a JSON document from nlohmann's parser events instead of its ready-made parser, so that
 * it can refuse input midway. Each value is placed straight into the innermost open container,
 * which DomBuilder tracks on a stack, while a key waits in `key_` for the value that follows it.
 * Handlers either return true or throw; Parse catches both kinds of refusal and turns them into
 * one error text, dropping the half-built document.
 */
#include "engine/core/JsonParse.h"

#include <fmt/format.h>

namespace ec {
namespace {

using Json = nlohmann::json;

// Thrown from inside the parser's callbacks to leave it at once; Parse catches it, so it does not
// reach callers of ParseJson.
struct Refused {
    std::string why;
};

// Builds the document from the parser's events, in time linear in its size
// (nlohmann's callback parser walks a parent array at every object's end), and
// refuses what the game never wants: nesting past the limit, a key twice in an
// object (the last would silently win).
class DomBuilder {
public:
    explicit DomBuilder(Json& root) : root_(root) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(Json::number_integer_t v) { return Put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(v); }
    bool number_float(Json::number_float_t v, const std::string&) { return Put(v); }
    bool string(std::string& v) { return Put(std::move(v)); }
    bool binary(Json::binary_t& v) { return Put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(Json::value_t::object); }
    bool key(std::string& k) {
        Json& object = *stack_.back();
        // The earlier value is already in the object by now: in {"a":1,"a":2} the second "a" is
        // found here, before its value is read.
        if (object.contains(k)) throw Refused{fmt::format("the key '{}' appears twice in one object", Shown(k))};
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::value_t::array); }
    bool end_array() { return Close(); }
    template <class Exception> bool parse_error(std::size_t, const std::string&, const Exception& e) { throw e; }

private:
    static std::string Shown(const std::string& key) { return key.size() > 40 ? key.substr(0, 40) + "..." : key; }

    // Returns where the value now lives, so that Open can push it. Those pointers stay good
    // because only the innermost container grows: an array can move its elements only once the
    // child open inside it has been closed and popped.
    Json* Place(Json&& v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.get_ref<Json::array_t&>().push_back(std::move(v));
            return &parent.get_ref<Json::array_t&>().back();
        }
        return &(parent.get_ref<Json::object_t&>()[std::move(key_)] = std::move(v));
    }
    bool Put(Json&& v) {
        Place(std::move(v));
        return true;
    }
    bool Open(Json::value_t type) {
        // Checked before the push, so 64 open containers pass and the 65th is refused.
        if (stack_.size() >= static_cast<std::size_t>(kMaxJsonDepth))
            throw Refused{fmt::format("nested more than {} levels deep", kMaxJsonDepth)};
        stack_.push_back(Place(Json(type)));
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<Json*> stack_;
    std::string key_;
};

template <class Input> std::optional<Json> Parse(Input&& input, std::string& error, bool allowComments) {
    Json doc;
    DomBuilder builder(doc);
    try {
        // The `true` asks for strict parsing: anything but whitespace after the document is an
        // error.
        Json::sax_parse(std::forward<Input>(input), &builder, nlohmann::json::input_format_t::json, true, allowComments);
        return doc;
    } catch (const Refused& r) {
        error = r.why;
    } catch (const Json::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error, bool allowComments) {
    return Parse(text, error, allowComments);
}

}  // namespace ec
