// Sorting layers of 2D drawing: the project has only the default one.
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
