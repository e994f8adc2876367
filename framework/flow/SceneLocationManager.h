// The two scene locations, Room (build index 0) and Ear (build index 1), and
// the switch between them: when a fade in (to black) completes, every running
// tween is killed (none completes), the location flips and the other scene is
// loaded, replacing the current one (the load completes after the frame).
// A completed fade out never changes the location. OnLocationChanged (a
// do-nothing handler first) is raised on every scene load. A scene that
// cannot be loaded (bad data) sends the game back to the Room.
// Not here: the fades themselves (FadeGameManager) and what a scene sets up
// when it starts (SceneLocationTypeSetup).
#pragma once
#include "engine/core/Multicast.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/SharedTypes.h"

namespace ec::fw {

class SceneLocationManager {
public:
    using SceneLocationChanged = Multicast<>;

    // Launch initializer (depends on PubSubManager). Must run before the first
    // scene loads and before FadeGameManager's, so that on a scene load
    // OnLocationChanged comes before the new fade image.
    static void Initialize();

    // The current location: Room at launch, flipped by each change, re-asserted
    // by each scene's SceneLocationTypeSetup.
    static SceneLocationType GetSceneLocationType();
    static void SetSceneLocationType(SceneLocationType type);

    static SceneLocationChanged& OnLocationChanged();

    // OnFadeComplete handler: a FadeIn changes the location, a FadeOut nothing.
    static void FadeDone(FadeType fadeType);
    static void ChangeSceneLocation();
    // Scene-load handler.
    static void SceneLoaded(const SceneInfo& scene);
    // A location's scene that could not be loaded: back to the Room.
    static void SceneLoadFailed(const SceneInfo& scene);

private:
    static void InitData();
};

}  // namespace ec::fw
