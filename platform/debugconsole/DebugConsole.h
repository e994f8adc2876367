// The in-game debug console of a run: its options registry, and pressing an
// option by its display name, which the command line (--debug-option NAME)
// and tests use. Pressing an action runs it; pressing a value writes it to
// the log ("MoneyAmount = 0"); "NAME=VALUE" sets a value first. Every press
// writes one info line. State is per run.
#pragma once
#include <string>
#include <string_view>
#include "platform/debugconsole/DebugOptionsRegistry.h"

namespace ec::platform {

class DebugConsole {
public:
    static OptionsRegistry& Options();
    // False, with `error` set, for an unknown name or a value the option
    // cannot take.
    static bool Press(std::string_view nameOrAssignment, std::string* error = nullptr);
};

}  // namespace ec::platform
