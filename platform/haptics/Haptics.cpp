/*
 * Records each haptic request by name when tracing is on and drives no device; the pattern number
 * and options go unused here.
 */
#include "platform/haptics/Haptics.h"

#include "engine/core/Trace.h"

namespace ec::platform {

void Haptics::Play(int /*pattern*/, std::string_view patternName, const HapticOptions& /*options*/) {
    if (trace::Enabled()) trace::Write("haptic", {{"pattern", patternName}});
}

void Haptics::Vibrate() {
    if (trace::Enabled()) trace::Write("haptic", {{"pattern", "Vibrate"}});
}

bool Haptics::Supported() { return false; }

}  // namespace ec::platform
