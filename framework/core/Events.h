// Every event record of the bus, in one include.
#pragma once
#include "framework/core/events/EarEvents.h"
#include "framework/core/events/FrameworkEvents.h"
#include "framework/core/events/RoomEvents.h"
