// Orients the pimple-burst effect each time its pooled copy is switched on:
// its up axis points from the effect, across the canal, towards the canal's
// axis (the world z axis), i.e. along (−x, −y, 0) normalized, so the burst
// sprays into the canal, facing the way the instruments come in. On the axis
// itself (x = y = 0) the direction is undefined and the rotation is left as
// it was.
//
//   {"type": "PimpleExplosionDrawRotation", "lineLength": 0.3}
//
// `lineLength` only sizes a guide line for authoring; it does nothing at run
// time.
#pragma once
#include "engine/scene/Component.h"

namespace ec::game {

class PimpleExplosionDrawRotation : public Component {
    EC_COMPONENT(PimpleExplosionDrawRotation)
public:
    float lineLength = 0.3f;  // authoring guide only

    void SetRotation();

    void Read(Fields& f) override;
    void OnEnable() override { SetRotation(); }
};

}  // namespace ec::game
