// The Ear location's screen. Its static action ActivatePanel (no arguments,
// starts empty) is invoked by the level progression when a level's elements
// have appeared, to show the level's instrument icons.
#pragma once
#include "engine/core/Multicast.h"

namespace ec::game {

class EarLocationScreen {
public:
    static Multicast<>& ActivatePanel();
};

}  // namespace ec::game
