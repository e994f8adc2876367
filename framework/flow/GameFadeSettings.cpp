/*
 * Reads the fade settings by key and reports a duration that cannot be used as a time.
 */
#include "framework/flow/GameFadeSettings.h"

#include <cmath>
#include "engine/scene/Fields.h"

namespace ec::fw {

void GameFadeSettings::Read(Fields& f) {
    f("autoFadeOut", autoFadeOut);
    f("fadeEase", fadeEase);
    f("fadeDuration", fadeDuration);
    // The isfinite test is needed because NaN < 0 is false.
    if (!std::isfinite(fadeDuration) || fadeDuration < 0.0f) f.Fail("fadeDuration", "should be a number of seconds, 0 or more");
}

}  // namespace ec::fw
