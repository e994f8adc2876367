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
// With `patientsContainer` set, the drawing camera (the rig's child) also
// closes in on the seated patient's own ear during the swing: the shown
// patient's CharacterEar that faces the way the rig turns. It leaves the rig's
// pose, `earViewTime` seconds after the event it sits `earViewDistance` from
// the ear looking at it, and stays locked on it under the fade. Without a
// shown patient's ear the swing is the rig's alone.
//
//   {"type": "CameraRoomLocationController", "cameraTransform": "Camera Rig",
//    "initScale": 0.5, "initRotation": -25, "earRotation": 40, "xMovePosition": 0.8,
//    "patientsContainer": "Characters", "earViewDistance": 0.3, "earViewTime": 0.6}
//
// Not here: the fade and the scene switch (FadeGameManager,
// SceneLocationManager), the patient and the spot light (Room characters).
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/CharacterEar.h"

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
    static constexpr float kSwingDelay = 0.1f;
    static constexpr float kSwingEnd = 2.3f;  // the last swing tween (the zoom) ends then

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
    // The ear the camera closes in on since the last FocusOnEarEvent, or none.
    const CharacterEar* EarInView() const { return earInView.Get(); }

protected:
    void InitData() override;
    void RunActivateAnimation() override;

private:
    CharacterEar* FindSeatedPatientEar() const;
    void FrameEar(float secondsSinceFocus);

    float initScale = 0.5f;
    float initRotation = 0.0f;
    float earRotation = 0.0f;
    float xMovePosition = 0.0f;
    Ref<GameObject> patientsContainer;
    float earViewDistance = 0.3f;
    float earViewTime = 0.6f;
    Tween scaleTween;
    Tween moveTween;
    Ref<CharacterEar> earInView;
    Transform* view = nullptr;  // the drawing camera under the rig (destroyed with it)
    glm::vec3 viewLocalPosition{0.0f};
    glm::quat viewLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace ec::game
