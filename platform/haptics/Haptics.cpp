/*
 * Traces each haptic request by name and, in a page build, passes that name to a script that looks
 * up the vibration timings. Elsewhere the trace line is the whole effect.
 */
#include "platform/haptics/Haptics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <string>
#endif
#include <nlohmann/json.hpp>
#include "engine/core/Trace.h"

namespace ec::platform {
namespace {

#ifdef __EMSCRIPTEN__
// The patterns as the page's vibrations (milliseconds on, off, on...).
EM_JS(void, ec_page_vibrate, (const char* pattern), {
    // Before the page's first tap the browser refuses, with a console error.
    if (!navigator.vibrate || (navigator.userActivation && !navigator.userActivation.hasBeenActive)) return;
    var name = UTF8ToString(pattern);
    var patterns = {
        'Selection': [8], 'LightImpact': [12], 'SoftImpact': [10], 'MediumImpact': [20], 'RigidImpact': [25],
        'HeavyImpact': [35], 'Success': [12, 60, 20], 'Warning': [25, 80, 25], 'Failure': [30, 60, 30, 60, 30],
        'Vibrate': [200],
    };
    navigator.vibrate(patterns[name] || [15]);
});
EM_JS(int, ec_page_can_vibrate, (), { return typeof navigator.vibrate === 'function' ? 1 : 0; });
#endif

void Trace(std::string_view patternName) {
    if (trace::Enabled()) trace::Write("haptic", {{"pattern", patternName}});
}

}  // namespace

// Only the name selects the pattern; the number and options are unused here. In a page, a name
// missing from the table gives a single 15 ms pulse.
void Haptics::Play(int /*pattern*/, std::string_view patternName, const HapticOptions& /*options*/) {
    Trace(patternName);
#ifdef __EMSCRIPTEN__
    // The copy supplies the terminating null that a string_view does not guarantee.
    ec_page_vibrate(std::string(patternName).c_str());
#endif
}

void Haptics::Vibrate() {
    Trace("Vibrate");
#ifdef __EMSCRIPTEN__
    ec_page_vibrate("Vibrate");
#endif
}

bool Haptics::Supported() { return false; }

bool Haptics::CanVibrate() {
#ifdef __EMSCRIPTEN__
    // Tests only that the function exists, so it can be true before the first tap, while
    // ec_page_vibrate still returns early.
    return ec_page_can_vibrate() != 0;
#else
    return true;
#endif
}

}  // namespace ec::platform
