// The Room location's camera. The rig starts at scale `initScale` and yaw
// `initRotation`; on its first frame it zooms to scale 1 (1.5 s, InFlash,
// after 0.5 s) while turning to yaw 0 (1.5 s, InOutFlash, after 0.3 s), then
// publishes CameraStartAnimationDoneEvent and breathes (scale 1.05, 2 s,
// endless back and forth). SpawnCharacterEvent pans the rig to world x
// `xMovePosition` and back to 0. FocusOnEarEvent stops the breathing, swings
// the rig toward the ear (yaw `earRotation`, height 1.2, scale 0.7) and, 0.5 s
// of unscaled time after the event, starts the covering fade that takes the
// game to the Ear location; the swing goes on under the fade.
//
//   {"type": "CameraRoomLocationController", "cameraTransform": "Camera Rig",
//    "initScale": 0.5, "initRotation": -25, "earRotation": 40, "xMovePosition": 0.8}
//
// Not here: the fade and the scene switch (FadeGameManager,
// SceneLocationManager), the patient and the spot light (Room characters).
#pragma once
#include "engine/tween/Tween.h"
#include "game/presentation/CameraController.h"

namespace ec::game {

class CameraRoomLocationController : public CameraController {
    EC_COMPONENT(CameraRoomLocationController)
public:
    static constexpr float kZoomDuration = 1.5f;
    static constexpr float kZoomDelay = 0.5f;
    static constexpr float kTurnDelay = 0.3f;
    static constexpr float kBreathScale = 1.05f;
    static constexpr float kBreathDuration = 2.0f;
    static constexpr float kPanDuration = 0.5f;
    static constexpr float kPanBackDuration = 3.0f;
    static constexpr float kPanBackDelay = 0.6f;
    static constexpr float kFadeDelay = 0.5f;
    static constexpr float kEarHeight = 1.2f;
    static constexpr float kEarScale = 0.7f;

    void Read(Fields& f) override;
    void OnDestroy() override;

    void StartAnimationDone();
    void FocusOnSpawnCharacter();
    void FocusOnEar();

    float InitScale() const { return initScale; }
    float InitRotation() const { return initRotation; }
    float EarRotation() const { return earRotation; }
    float XMovePosition() const { return xMovePosition; }
    Tween ScaleTween() const { return scaleTween; }
    Tween MoveTween() const { return moveTween; }

protected:
    void InitData() override;
    void RunActivateAnimation() override;

private:
    float initScale = 0.5f;
    float initRotation = 0.0f;
    float earRotation = 0.0f;
    float xMovePosition = 0.0f;
    Tween scaleTween;
    Tween moveTween;
};

}  // namespace ec::game
