// The hook's collection: pulls wax. While a wax element is in focus the hook
// crawls (slow speed) and stops turning, and every downward drag adds to the
// wax's pull: the frame's increment is −0.05 × the vertical touch movement,
// so a net downward drag of 2000 (a fifth of the screen height) pulls a wax
// out. The tip shakes (0.2 s) about every 0.2 s while the pull goes on. When
// the wax is out the hook is free again (the activation then carries it out).
//
//   {"type": "HookCollectController", "hookParent": "Hook/Model/Tip"}
#pragma once
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/ear/instruments/InstrumentCollectBase.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class HookCollectController : public InstrumentCollectBase {
    EC_COMPONENT(HookCollectController)
public:
    static constexpr float kPullPerTouch = -0.05f;

    Ref<GameObject> hookParent;  // the hook's tip; authored

    void ResetData() override;
    void Read(Fields& f) override;

protected:
    void EarElementIFocus(game::EarElementIFocusEvent data) override;
    void EarElementCollected(game::EarElementCollectedEvent data) override;
    void SetSkinMeshVal() override;

private:
    bool canScaleSkinMesh = true;
    Tween rotationTween;
};

}  // namespace ec::game
