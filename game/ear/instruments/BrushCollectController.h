// The brush's collection: debris is collected by the element itself on
// contact, so the brush only wobbles its head (0.4 s rotation shake) each
// time a debris element is collected; a new wobble replaces a running one.
//
//   {"type": "BrushCollectController", "hookParent": "Brush/Model/Head"}
#pragma once
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/ear/instruments/InstrumentCollectBase.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class BrushCollectController : public InstrumentCollectBase {
    EC_COMPONENT(BrushCollectController)
public:
    Ref<GameObject> hookParent;  // the brush head; authored

    void ResetData() override;
    // Listens to collections only: no focus, no movement reference.
    void Awake() override;
    void Read(Fields& f) override;

protected:
    void EarElementCollected(game::EarElementCollectedEvent data) override;

private:
    Tween rotationTween;
};

}  // namespace ec::game
