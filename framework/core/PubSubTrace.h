// The bus's trace line: one line of kind "event" per publish, with `name` (the
// record's Name) and `fields` (the record's fields by name). Enumerations are
// written by name, vectors as [x, y, z], callables as a placeholder. Only
// called when the trace is enabled; the JSON is built out of line so that the
// bus header stays light.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <glm/vec3.hpp>
#include "engine/core/EnumNames.h"

namespace ec::fw::detail {

// Receives the fields of one record, one call per field.
class EventFieldWriter {
public:
    virtual void Bool(std::string_view name, bool value) = 0;
    virtual void Int(std::string_view name, long long value) = 0;
    virtual void Float(std::string_view name, float value) = 0;
    virtual void Double(std::string_view name, double value) = 0;
    virtual void Text(std::string_view name, std::string_view value) = 0;
    virtual void Vector(std::string_view name, const glm::vec3& value) = 0;
    virtual void CallablePlaceholder(std::string_view name, bool set) = 0;

protected:
    ~EventFieldWriter() = default;
};

template <class> inline constexpr bool kIsStdFunction = false;
template <class S> inline constexpr bool kIsStdFunction<std::function<S>> = true;

template <class F> void WriteField(EventFieldWriter& w, std::string_view name, const F& v) {
    if constexpr (std::is_same_v<F, bool>) w.Bool(name, v);
    else if constexpr (NamedEnum<F>) w.Text(name, NameOf(v));
    else if constexpr (std::is_enum_v<F>) w.Int(name, static_cast<long long>(v));
    else if constexpr (std::is_integral_v<F>) w.Int(name, static_cast<long long>(v));
    else if constexpr (std::is_same_v<F, float>) w.Float(name, v);
    else if constexpr (std::is_floating_point_v<F>) w.Double(name, static_cast<double>(v));
    else if constexpr (std::is_convertible_v<const F&, std::string_view>) w.Text(name, std::string_view(v));
    else if constexpr (std::is_same_v<F, glm::vec3>) w.Vector(name, v);
    else if constexpr (kIsStdFunction<F>) w.CallablePlaceholder(name, static_cast<bool>(v));
    else static_assert(sizeof(F) == 0, "event field type has no trace form");
}

using VisitRecordFn = void (*)(const void* record, EventFieldWriter& writer);

template <class T> void VisitRecord(const void* record, EventFieldWriter& writer) {
    static_cast<const T*>(record)->VisitFields(
        [&writer](std::string_view name, const auto& value) { WriteField(writer, name, value); });
}

// Writes {"kind":"event","name":..,"fields":{..}} through ec::trace.
void WriteEventTrace(std::string_view name, VisitRecordFn visit, const void* record);

}  // namespace ec::fw::detail
