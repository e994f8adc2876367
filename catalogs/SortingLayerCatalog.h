// Sorting layers of 2D drawing: the project has only the default one.
// Idle in this game: the engine has no 2D sorting layers (docs/architecture.md, "Idle in this game").
#pragma once
#include <array>
#include <string_view>

namespace ec::catalogs {

struct SortingLayerEntry {
    std::string_view name;
    int id = 0;
};

class SortingLayerCatalog {
public:
    static constexpr SortingLayerEntry Default{"Default", 0};
    static constexpr std::array<SortingLayerEntry, 1> All{Default};
};

}  // namespace ec::catalogs
