/*
 * Switches between the two scenes once the screen is black. A completed FadeIn reaches FadeDone,
 * which calls ChangeSceneLocation to flip the stored location and load the matching scene; that
 * load comes back through SceneLoaded as onLocationChanged.
 */
#include "framework/flow/SceneLocationManager.h"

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
    FadeGameManager::OnFadeComplete().Add(Callable<void(FadeType)>::From<&SceneLocationManager::FadeDone>());
}

SceneLocationType SceneLocationManager::GetSceneLocationType() { return S().sceneLocationType; }
void SceneLocationManager::SetSceneLocationType(SceneLocationType type) { S().sceneLocationType = type; }
SceneLocationManager::SceneLocationChanged& SceneLocationManager::OnLocationChanged() { return S().onLocationChanged; }

void SceneLocationManager::FadeDone(FadeType fadeType) {
    if (fadeType == FadeType::FadeIn) ChangeSceneLocation();
}

void SceneLocationManager::ChangeSceneLocation() {
    // Done before the load so that no tween keeps working on objects of the scene being replaced;
    // false stops them without completing them.
    Tweens::KillAll(false);
    auto& s = S();
    // Room: (0 + 1) % 2 = 1, Ear. Ear: (1 + 1) % 2 = 0, Room.
    s.sceneLocationType = static_cast<SceneLocationType>((static_cast<int>(s.sceneLocationType) + 1) % 2);
    SceneManager::LoadScene(static_cast<int>(s.sceneLocationType));  // build index = location
}

void SceneLocationManager::SceneLoaded(const SceneInfo&) { S().onLocationChanged(); }

}  // namespace ec::fw
