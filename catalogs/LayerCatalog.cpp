/*
 * Copies the name and index of each catalog layer into an owned table and moves that into the
 * engine's layers.
 */
#include "catalogs/LayerCatalog.h"

#include <string>
#include <utility>
#include <vector>
#include "engine/scene/Layers.h"

namespace ec::catalogs {

void DefineEngineLayers() {
    std::vector<std::pair<std::string, int>> table;
    for (const LayerEntry& l : LayerCatalog::All) table.emplace_back(std::string(l.name), l.index);
    Layers::Define(std::move(table));
}

}  // namespace ec::catalogs
