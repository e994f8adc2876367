/*
 * Maps a saved value to its type tag and a type tag to a short word, keeping no state.
 */
#include "platform/save/SaveValue.h"

namespace ec::platform {

SaveValueKind KindOf(const SaveValue& value) {
    // Each alternative has an overload of its exact type, so a bool is not promoted to Int32, nor
    // a float to Double.
    struct Visitor {
        SaveValueKind operator()(bool) const { return SaveValueKind::Bool; }
        SaveValueKind operator()(std::int32_t) const { return SaveValueKind::Int32; }
        SaveValueKind operator()(float) const { return SaveValueKind::Float; }
        SaveValueKind operator()(double) const { return SaveValueKind::Double; }
        SaveValueKind operator()(EnumInt) const { return SaveValueKind::EnumInt; }
    };
    return std::visit(Visitor{}, value);
}

std::string_view KindName(SaveValueKind kind) {
    switch (kind) {
        case SaveValueKind::Bool: return "bool";
        case SaveValueKind::Int32: return "int";
        case SaveValueKind::Float: return "float";
        case SaveValueKind::Double: return "double";
        case SaveValueKind::EnumInt: return "enum";
    }
    // Reached when the number is no enumerator, such as 6 cast to the enum.
    return "unknown";
}

}  // namespace ec::platform
