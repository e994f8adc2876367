// The base of a scene location's camera controller. It moves, turns and
// scales one rig transform (`cameraTransform`) with tweens; the drawing
// camera sits under the rig, away from its origin, so the rig's uniform scale
// zooms the view. At creation it calls InitData, on its first frame
// RunActivateAnimation; both are the derived controller's.
//
//   {"type": "CameraEarLocationController", "cameraTransform": "Camera Rig", ...}
//
// A rig left unset in the data is the controller's own object.
// Not here: what each location's camera does (the derived controllers).
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class CameraController : public Component {
public:
    void Read(Fields& f) override;
    void Awake() final { InitData(); }
    void Start() final { RunActivateAnimation(); }

    // The rig this controller moves.
    Transform& CameraTransform() const;

protected:
    virtual void InitData() {}
    virtual void RunActivateAnimation() {}

    Ref<GameObject> cameraTransform;
};

}  // namespace ec::game
