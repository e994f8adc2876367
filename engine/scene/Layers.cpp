/*
 * Maps layer names to numbers and back through one shared table, searched in order so the first
 * match wins.
 */
#include "engine/scene/Layers.h"

namespace ec {
namespace {
std::vector<std::pair<std::string, int>>& Table() {
    static std::vector<std::pair<std::string, int>> t{{"Default", 0}};
    return t;
}
}  // namespace

void Layers::Define(std::vector<std::pair<std::string, int>> table) { Table() = std::move(table); }

std::optional<int> Layers::IndexOf(std::string_view name) {
    for (auto& [n, i] : Table())
        if (n == name) return i;
    return std::nullopt;
}

// The view points into the table, so it lasts only until the next Define.
std::string_view Layers::NameOf(int index) {
    for (auto& [n, i] : Table())
        if (i == index) return n;
    return {};
}

}  // namespace ec
