/*
 * Carries a scene's authored location and game state into the two global managers when the scene
 * starts.
 */
#include "framework/flow/SceneLocationTypeSetup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "framework/flow/GameStateManager.h"
#include "framework/flow/SceneLocationManager.h"

namespace ec::fw {

EC_REGISTER_COMPONENT(SceneLocationTypeSetup);

void SceneLocationTypeSetup::Read(Fields& f) {
    f("sceneLocationType", sceneLocationType);
    f("gameState", gameState);
}

void SceneLocationTypeSetup::SetLocationType() {
    // Written first, so handlers of the state change already read this scene's location.
    SceneLocationManager::SetSceneLocationType(sceneLocationType);
    GameStateManager::SetCurrentState(gameState);
}

}  // namespace ec::fw
