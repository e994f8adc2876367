// The Ear location's camera. The rig starts at `initPosition`; on its first
// frame it flies to (0, 0, minZPosition) (1.5 s, InOutBack, after 0.5 s) and,
// once 60 % of the flight's time has passed, publishes
// EarCameraOnPositionEvent, once per scene: the level's elements grow in.
// ShakeCameraEvent shakes the rig's scale (a new shake stops the running one
// where it stands). EarLevelDoneEvent or EarLevelFailedEvent flies the rig
// back to `initPosition` (1.5 s, InOutBack, after 1.5 s) and then starts the
// covering fade that returns the game to the Room.
//
//   {"type": "CameraEarLocationController", "cameraTransform": "Camera Rig",
//    "initPosition": [0.5, 0.6, -3.2], "minZPosition": -1.4}
//
// Not here: the fade and the scene switch (FadeGameManager,
// SceneLocationManager), what the arrival starts (EarLevel).
#pragma once
#include <glm/glm.hpp>
#include "engine/tween/Tween.h"
#include "game/core/events/EarEvents.h"
#include "game/presentation/CameraController.h"

namespace ec::game {

class CameraEarLocationController : public CameraController {
    EC_COMPONENT(CameraEarLocationController)
public:
    static constexpr float kFlightDuration = 1.5f;
    static constexpr float kFlightInDelay = 0.5f;
    static constexpr float kOnPositionFraction = 0.6f;
    static constexpr float kFlightBackDelay = 1.5f;
    static constexpr int kShakeVibrato = 3;
    static constexpr float kShakeRandomness = 90.0f;

    void Read(Fields& f) override;
    void OnDestroy() override;

    void CameraOnPosition();
    void ShakeCamera(ShakeCameraEvent data);
    void DeactivateCamera();

    glm::vec3 InitPosition() const { return initPosition; }
    float MinZPosition() const { return minZPosition; }
    bool IsCameraOnPosition() const { return cameraOnPosition; }
    Tween MoveTween() const { return moveTween; }
    Tween ShakeTween() const { return shakeTween; }

protected:
    void InitData() override;
    void RunActivateAnimation() override;

private:
    void CameraDeactivated();

    glm::vec3 initPosition{0.0f, 0.0f, -3.0f};
    float minZPosition = -1.5f;
    bool cameraOnPosition = false;
    Tween moveTween;
    Tween shakeTween;
};

}  // namespace ec::game
