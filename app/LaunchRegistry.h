// The launch registry: every manager's launch initializer, in declaration
// order, with its dependencies. FenworkCore orders and runs it at launch.
#pragma once
#include <vector>
#include "framework/core/FenworkCore.h"

namespace ec::app {

std::vector<fw::InitializeOnLaunch> LaunchRegistry();

}  // namespace ec::app
