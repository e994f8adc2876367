/*
 * Turns one event record into a JSON trace line. WriteEventTrace hands a JsonFieldWriter to the
 * type-erased visit function, which calls back once per field with the matching overload; the
 * collected object is then moved into the line and written. The record is only read during the
 * call, so no pointer to it is kept.
 */
#include "framework/core/PubSubTrace.h"

#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include "engine/core/Trace.h"

namespace ec::fw::detail {
namespace {

// A float widened to double prints as 0.30000001192092896; go through the
// float's shortest decimal form so the trace shows 0.3.
double ShortestDouble(float f) {
    char buf[32];
    // to_chars writes no terminator, so one byte is held back for the one strtod needs.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, f);
    if (ec != std::errc{}) return static_cast<double>(f);
    *end = '\0';
    return std::strtod(buf, nullptr);
}

// Fields are keyed by name, so a repeated name overwrites the earlier value, and the JSON object
// sorts them by name instead of visit order.
class JsonFieldWriter final : public EventFieldWriter {
public:
    nlohmann::json fields = nlohmann::json::object();

    void Bool(std::string_view n, bool v) override { fields[std::string(n)] = v; }
    void Int(std::string_view n, long long v) override { fields[std::string(n)] = v; }
    void Float(std::string_view n, float v) override { fields[std::string(n)] = ShortestDouble(v); }
    void Double(std::string_view n, double v) override { fields[std::string(n)] = v; }
    void Text(std::string_view n, std::string_view v) override { fields[std::string(n)] = std::string(v); }
    void Vector(std::string_view n, const glm::vec3& v) override {
        fields[std::string(n)] = nlohmann::json::array({ShortestDouble(v.x), ShortestDouble(v.y), ShortestDouble(v.z)});
    }
    void CallablePlaceholder(std::string_view n, bool set) override {
        // A callable has no value to print, so only set (placeholder text) or empty (null) is
        // recorded.
        fields[std::string(n)] = set ? nlohmann::json("<callable>") : nlohmann::json(nullptr);
    }
};

}  // namespace

void WriteEventTrace(std::string_view name, VisitRecordFn visit, const void* record) {
    JsonFieldWriter writer;
    visit(record, writer);
    nlohmann::json line = nlohmann::json::object();
    line["name"] = std::string(name);
    line["fields"] = std::move(writer.fields);
    trace::Write("event", std::move(line));
}

}  // namespace ec::fw::detail
