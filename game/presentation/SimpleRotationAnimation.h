// Turns one Room object into place when the Room opens on a fresh start: it
// starts at yaw `initYRotation` and turns to world rotation none over 2 s,
// the shortest way (InOutBack), after 1 s. Coming back from a level it stays
// as it is.
//
//   {"type": "SimpleRotationAnimation", "initYRotation": -120}
#pragma once
#include "engine/scene/Component.h"

namespace ec::game {

class SimpleRotationAnimation : public Component {
    EC_COMPONENT(SimpleRotationAnimation)
public:
    static constexpr float kDuration = 2.0f;
    static constexpr float kDelay = 1.0f;

    void Read(Fields& f) override;
    void Awake() override;

    float InitYRotation() const { return initYRotation; }

private:
    float initYRotation = 0.0f;
};

}  // namespace ec::game
