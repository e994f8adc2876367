// One per scene: when the scene starts (its first frame step), writes the
// scene's location into SceneLocationManager and its game state into
// GameStateManager, which shows the scene's screen panels. Both values are
// authored in the scene: Room with Menu, Ear with Game.
#pragma once
#include "engine/scene/Component.h"
#include "framework/core/SharedTypes.h"

namespace ec::fw {

class SceneLocationTypeSetup : public Component {
    EC_COMPONENT(SceneLocationTypeSetup)
public:
    void Read(Fields& f) override;
    void Start() override { SetLocationType(); }
    void SetLocationType();

    SceneLocationType sceneLocationType = SceneLocationType::Room;
    GameState gameState = GameState::None;
};

}  // namespace ec::fw
