// The tweezers' gauge on the Ear screen: a needle that swings one way while
// the player holds a finger on the screen and back while the finger is up.
// A hair comes out only while the needle is strictly inside the good zone,
// so the player feathers the touch to keep it there. The panel opens (0.5 s,
// OutBack) when a hair comes into focus and the needle starts following the
// touch once it has opened; it closes (0.5 s, InBack) when the hair is out.
//
//   {"type": "UITweezerPanel", "lineTransform": "Tweezer Panel/Needle",
//    "rotationSpeed": 12, "minAngle": -80, "maxAngle": 80,
//    "minGoodAngle": 20, "maxGoodAngle": -20}
//
// Angles are degrees about the needle's z axis; the needle rests at maxAngle
// and holding turns it towards minAngle at 5 × rotationSpeed degrees per
// second. The good zone is the open interval (maxGoodAngle, minGoodAngle):
// note the names, maxGoodAngle is the LOWER bound.
//
// IsInGoodAngle is the gauge's verdict of the last frame, read by the
// tweezers each frame. The touch movement itself is not used.
//
// Not here: the pull itself (TweezerCollectController), the steering.
#pragma once
#include <glm/glm.hpp>
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/events/EarEvents.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class UITweezerPanel : public Component {
    EC_COMPONENT(UITweezerPanel)
public:
    static constexpr float kDegreesPerSpeed = 5.0f;
    static constexpr float kOpenDuration = 0.5f;

    // Authored.
    Ref<GameObject> lineTransform;  // the needle
    float rotationSpeed = 12.0f;
    float minAngle = -80.0f;
    float maxAngle = 80.0f;
    float minGoodAngle = 20.0f;   // the zone's upper bound
    float maxGoodAngle = -20.0f;  // the zone's lower bound

    // The needle is in the good zone (the last frame's verdict).
    static bool IsInGoodAngle();

    void OpenPanel(game::EarElementIFocusEvent data);
    void ClosePanel(game::EarElementCollectedEvent data);
    // Once per frame from the touch action: holding turns the needle towards
    // minAngle, releasing back towards maxAngle.
    void OnHold(glm::vec2 value, bool isTouching);

    // Strictly inside (maxGoodAngle, minGoodAngle).
    bool InGoodZone(float angle) const { return maxGoodAngle < angle && angle < minGoodAngle; }
    // Readable for the bot and tests.
    float ZRotation() const { return zRotation; }
    bool CanUpdate() const { return canUpdate; }

    void Read(Fields& f) override;
    void Awake() override { InitData(); }
    void OnDestroy() override;

private:
    void InitData();
    void ResetData();
    void StartRotation() { canUpdate = true; }
    void Rotate(int dir);
    static void SetIsInGoodAngle(bool value);

    float zRotation = 0.0f;
    float currentRotation = 0.0f;
    bool canUpdate = false;
    bool subscribed = false;
    Tween scaleTween;
};

}  // namespace ec::game
