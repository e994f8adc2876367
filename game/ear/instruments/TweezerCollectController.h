// The tweezers' collection: pulls hairs. When a hair comes into focus the
// tweezers freeze (no moving, no turning) and their tips close on it (blend
// shape 0 of their mesh, 0 → 100 in 0.3 s). Then, each frame, the hair gains
// 0.3 while the gauge's needle is in its good zone (UITweezerPanel) and
// nothing otherwise, so it comes out on the 334th frame spent in the zone;
// the head shakes (0.2 s) about every 0.2 s while the pull goes on. When the
// hair is out the tweezers are free again (the activation carries them out);
// the tips stay closed until the next ResetData.
//
//   {"type": "TweezerCollectController", "skinnedMeshRenderer": "Tweezers/Model/Arms",
//    "hookParent": "Tweezers/Model"}
//
// Not here: the gauge (UITweezerPanel), the hair's own progress
// (EarElementController), the steering (TweezerMoveController).
#pragma once
#include "engine/render/BlendShapes.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/ear/instruments/InstrumentCollectBase.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class TweezerCollectController : public InstrumentCollectBase {
    EC_COMPONENT(TweezerCollectController)
public:
    static constexpr float kPullPerFrame = 0.3f;
    static constexpr float kCloseDuration = 0.3f;

    // Authored.
    Ref<BlendShapes> skinnedMeshRenderer;  // blend shape 0 closes the tips (0 open, 100 closed)
    Ref<GameObject> hookParent;            // the head, shaken while pulling

    void ResetData() override;
    void Read(Fields& f) override;

    // The tips' closing weight (blend shape 0); 0 without a mesh.
    float TipsWeight() const;

protected:
    void EarElementIFocus(game::EarElementIFocusEvent data) override;
    void EarElementCollected(game::EarElementCollectedEvent data) override;
    void SetSkinMeshVal() override;

private:
    void SetTips(float weight);

    bool canScaleSkinMesh = true;
    Tween rotationTween;
    Tween tipsTween;
};

}  // namespace ec::game
