// The level's elements have all been shown: the Ear screen may show the
// level's instrument icons. Published by the level progression before the
// first turn starts; EarLocationScreen listens.
#pragma once
#include <string_view>
#include "framework/core/events/EventRecord.h"

namespace ec::game {

struct ActivatePanelEvent {
    static constexpr std::string_view Name = "ActivatePanelEvent";
    template <class V> void VisitFields(V&&) const {}
};

}  // namespace ec::game
