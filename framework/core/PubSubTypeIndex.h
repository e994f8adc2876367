// The bus's type identity: a dense index per event record type, handed out on
// first use, so that a lookup is one vector index (no RTTI, no hashing of
// names). Indices are process-wide; the maps that use them are per run.
#pragma once
#include <cstddef>

namespace ec::fw::detail {

std::size_t NextEventTypeIndex();

template <class T> std::size_t EventTypeIndex() {
    static const std::size_t index = NextEventTypeIndex();
    return index;
}

}  // namespace ec::fw::detail
