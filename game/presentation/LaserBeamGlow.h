// A soft halo around the laser's beam: a second, wider line that follows the
// beam's two points each frame and flickers a little, so the beam reads as
// light rather than a thin stroke. It sits under the beam's object, so it is
// shown exactly while the beam is.
//
//   {"type": "LaserBeamGlow", "beam": "Laser/Beam", "flickerAmount": 0.15, "flickerSpeed": 9}
//
// Not here: where the beam goes (LaserCollectController).
#pragma once
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace ec::game {

class LaserBeamGlow : public Component {
    EC_COMPONENT(LaserBeamGlow)
public:
    Ref<LineRenderer> beam;      // authored: the beam to follow
    float flickerAmount = 0.15f; // fraction of the width
    float flickerSpeed = 9.0f;   // flickers per second

    void Read(Fields& f) override;
    void Awake() override;
    void Update() override;

private:
    LineRenderer* line = nullptr;
    float width = 0.0f;
    float endWidth = 0.0f;
};

}  // namespace ec::game
