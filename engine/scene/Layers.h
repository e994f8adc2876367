// Layer names for data files ("layer": "Ear"). The catalogs fill the table at
// start; a number is always accepted.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ec {

class Layers {
public:
    static void Define(std::vector<std::pair<std::string, int>> table);
    static std::optional<int> IndexOf(std::string_view name);
    static std::string_view NameOf(int index);
};

}  // namespace ec
