#include "framework/core/PubSubManager.h"

namespace ec::fw::detail {

std::size_t NextEventTypeIndex() {
    static std::size_t next = 0;
    return next++;
}

}  // namespace ec::fw::detail
