// A soft dark disc under an object, so that how far it stands from the
// surface below reads at a glance. The disc lies in the object's local xz
// plane (its normal is the object's +y), centred at `offset` (object space),
// `radius` wide; it fades out over the outer `softness` fraction of the
// radius and multiplies what is below by up to 1 - `opacity`. Its size
// follows the object's world scale (an element growing in from scale 0 grows
// its shadow too). Drawn after the opaque meshes, depth tested, not written;
// hidden with its object or while disabled.
//
//   {"type": "ContactShadow", "radius": 0.12, "opacity": 0.45, "softness": 0.6, "offset": [0, -0.08, 0]}
#pragma once
#include <glm/glm.hpp>
#include "engine/scene/Component.h"

namespace ec {

class ContactShadow : public Component {
    EC_COMPONENT(ContactShadow)
public:
    float radius = 0.12f;
    float opacity = 0.45f;
    float softness = 0.6f;
    glm::vec3 offset{0.0f};

    void Read(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ec
