#include "engine/scene/Fields.h"

#include <fmt/format.h>
#include "engine/scene/Transform.h"

namespace ec {

void Fields::Fail(std::string_view field, std::string_view what) const {
    throw DataError(fmt::format("{}: object '{}': field '{}{}' {}", file_, object_, prefix_, field, what));
}

void Fields::Expected(const char* what, const nlohmann::json& got) const {
    std::string shown = got.dump();
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    Fail(field_, fmt::format("should be {}, not {}", what, shown));
}

void Fields::ReadValue(const nlohmann::json& j, glm::quat& q) {
    glm::vec3 e{0.0f};
    ReadValue(j, e);
    q = Transform::EulerToQuat(e);
}

GameObject* Fields::ResolveObject(const nlohmann::json& j) {
    if (!j.is_string()) Expected("an object path", j);
    const std::string path = j.get<std::string>();
    if (path.empty()) return nullptr;
    GameObject* o = resolver_ ? resolver_(path) : nullptr;
    if (!o) Fail(field_, fmt::format("names '{}', which is not in the file", path));
    return o;
}

}  // namespace ec
