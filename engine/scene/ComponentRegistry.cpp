/*
 * Keeps the process-wide table from type names to factories, filled by static initialisers and
 * read when components are made by name.
 */
#include "engine/scene/ComponentRegistry.h"

#include <stdexcept>

namespace ec {

ComponentRegistry::TableType& ComponentRegistry::Table() {
    // Built on first use, because registrations in other .cpp files run before main in no fixed
    // order.
    static TableType table;
    return table;
}

bool ComponentRegistry::Add(std::string_view name, Factory f) {
    auto [it, inserted] = Table().emplace(std::string(name), std::move(f));
    if (!inserted) throw std::logic_error("component type registered twice: " + std::string(name));
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Make(std::string_view name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) { return Table().find(name) != Table().end(); }

}  // namespace ec
