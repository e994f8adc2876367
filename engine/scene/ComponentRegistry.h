// Maps a component type name (as written in data files) to a factory.
// Register in the component's .cpp:  EC_REGISTER_COMPONENT(EarLevel);
#pragma once
#include <functional>
#include <string_view>
#include <unordered_map>
#include <memory>
#include <string>
#include <string_view>
#include "engine/scene/Component.h"

namespace ec {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static bool Add(std::string_view name, Factory f);
    // Null when the name is unknown.
    static std::unique_ptr<Component> Make(std::string_view name);
    static bool Has(std::string_view name);

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Hashed: a level load makes thousands of components by name.
    using TableType = std::unordered_map<std::string, Factory, NameHash, std::equal_to<>>;
    static TableType& Table();
};

#define EC_REGISTER_COMPONENT(Type)                                                              \
    [[maybe_unused]] static const bool ec_registered_##Type =                                    \
        ::ec::ComponentRegistry::Add(Type::StaticTypeName, [] { return std::make_unique<Type>(); })

}  // namespace ec
