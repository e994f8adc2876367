// The full-screen fade between scene locations. Every scene load puts a fresh
// black "FadeImage" over the loaded scene's topmost canvas (as its last child,
// stretched over it) and, with the settings' autoFadeOut, fades it out. A fade
// in (to black) is asked for by the cameras. Each completed fade raises
// OnFadeComplete with its FadeType (a do-nothing handler comes first; handlers
// run in the order they were added); a completed fade out then hides the image.
// Trace: kind "fade", op "start"/"complete", type "FadeIn"/"FadeOut".
//
// Settings are read once, at launch. A scene without an active canvas gets no
// image and no fade out; a fade asked for there still runs its time and
// completes (with a warning), so the location flow never stalls on it.
// Not here: what happens when the screen is black (SceneLocationManager).
#pragma once
#include "engine/core/Multicast.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "framework/core/SharedTypes.h"
#include "framework/flow/GameFadeSettings.h"

namespace ec::fw {

class FadeGameManager {
public:
    using FadeCompleteDelegate = Multicast<FadeType>;

    // Launch initializer (depends on PubSubManager): reads the settings and
    // follows scene loads. Must run before the first scene loads.
    static void Initialize();

    // Activates the fade image and fades it: FadeIn to black, FadeOut from black.
    static void StartGameFade(FadeType fadeType);
    // Alpha 0 and inactive.
    static void DisableFadeImage();

    static FadeCompleteDelegate& OnFadeComplete();
    // The current scene's fade image, or null.
    static Image* FadeImage();
    // The values taken from the settings at launch.
    static Ease FadeEase();
    static float FadeDuration();
    static bool FadeOutSceneOpen();

    // Scene-load handler: the new scene's fade image (and its fade out).
    static void SceneLoaded(const SceneInfo& scene);

private:
    static void InitData();
    static void InstantiateFadeImage(const SceneInfo& scene);
    static void StartFadeIn();
    static void StartFadeOut();
    static void FadeInDone();
    static void FadeOutDone();
};

}  // namespace ec::fw
