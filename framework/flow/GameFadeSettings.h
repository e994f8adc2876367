// The fade's settings asset ("Game Fade System/Settings"). The defaults are
// what an unedited asset holds:
//   {"autoFadeOut": true, "fadeEase": "Linear", "fadeDuration": 1.0}
#pragma once
#include "engine/tween/Ease.h"

namespace ec {
class Fields;
}

namespace ec::fw {

struct GameFadeSettings {
    bool autoFadeOut = true;         // fade out by itself after each scene load
    Ease fadeEase = Ease::Linear;    // curve of both fades
    float fadeDuration = 1.0f;       // seconds of each fade

    bool AutoFadeOut() const { return autoFadeOut; }
    Ease FadeEase() const { return fadeEase; }
    float FadeDuration() const { return fadeDuration; }
    void Read(Fields& f);
};

}  // namespace ec::fw
