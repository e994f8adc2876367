// Audio mixers of the project: it defines none, so the catalog is empty; it
// keeps the place where a later project lists them.
// Idle in this game: the project defines no audio mixer (docs/architecture.md, "Idle in this game").
#pragma once
#include <array>
#include <string_view>

namespace ec::catalogs {

class AudioMixerCatalog {
public:
    static constexpr std::array<std::string_view, 0> All{};
};

}  // namespace ec::catalogs
