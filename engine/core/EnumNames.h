// Names of enumeration values, for data files and the trace. A layer above
// specializes EnumNames<E> for its enumerations (values contiguous from 0).
#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace ec {

template <class E> struct EnumNames;  // static constexpr std::array<std::string_view, N> names

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names; };

template <NamedEnum E> constexpr std::string_view NameOf(E value) {
    const auto i = static_cast<std::size_t>(value);
    const auto& n = EnumNames<E>::names;
    return i < n.size() ? n[i] : std::string_view{"?"};
}

template <NamedEnum E> constexpr std::optional<E> EnumFromName(std::string_view name) {
    const auto& n = EnumNames<E>::names;
    for (std::size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace ec
