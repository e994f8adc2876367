/*
 * Turns the end of a fade in into a scene change. InitData subscribes to three signals: a
 * completed fade reaches FadeDone, which may flip the location and request its scene; a successful
 * load raises OnLocationChanged; a failed one may request the Room instead.
 */
#include "framework/flow/SceneLocationManager.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/tween/Tweens.h"
#include "framework/flow/FadeGameManager.h"

namespace ec::fw {
namespace {
void Nothing() {}

struct LocationState {
    SceneLocationType sceneLocationType = SceneLocationType::Room;
    SceneLocationManager::SceneLocationChanged onLocationChanged;
    LocationState() { onLocationChanged.Add(Callable<void()>::From<&Nothing>()); }
};
LocationState& S() { return RunState::Get<LocationState>(); }
}  // namespace

void SceneLocationManager::Initialize() { InitData(); }

void SceneLocationManager::InitData() {
    SceneManager::SceneLoaded().Add(Callable<void(const SceneInfo&)>::From<&SceneLocationManager::SceneLoaded>());
    S().sceneLocationType = SceneLocationType::Room;
    SceneManager::SceneLoadFailed().Add(Callable<void(const SceneInfo&)>::From<&SceneLocationManager::SceneLoadFailed>());
    FadeGameManager::OnFadeComplete().Add(Callable<void(FadeType)>::From<&SceneLocationManager::FadeDone>());
}

SceneLocationType SceneLocationManager::GetSceneLocationType() { return S().sceneLocationType; }
void SceneLocationManager::SetSceneLocationType(SceneLocationType type) { S().sceneLocationType = type; }
SceneLocationManager::SceneLocationChanged& SceneLocationManager::OnLocationChanged() { return S().onLocationChanged; }

void SceneLocationManager::FadeDone(FadeType fadeType) {
    if (fadeType == FadeType::FadeIn) ChangeSceneLocation();
}

void SceneLocationManager::ChangeSceneLocation() {
    // Runs before the load is requested, so no tween of the outgoing scene goes on to change its
    // objects or fire its completion.
    Tweens::KillAll(false);
    auto& s = S();
    // Flips between the two values: Room gives (0 + 1) % 2 = 1, Ear, and Ear gives (1 + 1) % 2 =
    // 0, Room.
    s.sceneLocationType = static_cast<SceneLocationType>((static_cast<int>(s.sceneLocationType) + 1) % 2);
    SceneManager::LoadScene(static_cast<int>(s.sceneLocationType));  // build index = location
}

void SceneLocationManager::SceneLoaded(const SceneInfo&) { S().onLocationChanged(); }

void SceneLocationManager::SceneLoadFailed(const SceneInfo& scene) {
    // Without its Room the game cannot go on; any other location falls back to it.
    // A first scene that fails is the launch's to report: the game does not start.
    if (scene.buildIndex == static_cast<int>(SceneLocationType::Room) || SceneManager::LoadCount() == 0) return;
    log::Error("the {} could not be loaded (its error is above); back to the Room", scene.name);
    // ChangeSceneLocation flips the location before the load can fail, so it is set back here to
    // match the scene requested next.
    S().sceneLocationType = SceneLocationType::Room;
    SceneManager::LoadScene(static_cast<int>(SceneLocationType::Room));
}

}  // namespace ec::fw
