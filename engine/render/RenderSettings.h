// The scene's ambient light: a sky colour from above and a ground colour from
// below, blended by the surface's facing, times `ambientIntensity`. The first
// active RenderSettings of the scenes wins; without one a warm default holds.
// Fog: lit meshes fade towards `fogColor` with the distance d from the camera,
// by 1 - exp(-fogDensity * d) (deep places darken); 0 is none.
//
//   {"type": "RenderSettings", "ambientSkyColor": [0.45, 0.38, 0.34, 1],
//    "ambientGroundColor": [0.22, 0.16, 0.13, 1], "ambientIntensity": 1,
//    "fogColor": [0.2, 0.06, 0.05, 1], "fogDensity": 0.15}
#pragma once
#include <glm/glm.hpp>
#include "engine/scene/Component.h"

namespace ec {

struct Ambient {
    glm::vec4 sky{0.46f, 0.39f, 0.35f, 1.0f};
    glm::vec4 ground{0.24f, 0.17f, 0.14f, 1.0f};
    float intensity = 1.0f;
    glm::vec4 fogColor{0.0f, 0.0f, 0.0f, 1.0f};
    float fogDensity = 0.0f;  // 0: no fog
};

class RenderSettings : public Component {
    EC_COMPONENT(RenderSettings)
public:
    glm::vec4 ambientSkyColor = Ambient{}.sky;
    glm::vec4 ambientGroundColor = Ambient{}.ground;
    float ambientIntensity = 1.0f;
    glm::vec4 fogColor = Ambient{}.fogColor;
    float fogDensity = 0.0f;

    // The ambient light in force now.
    static Ambient Current();

    void Read(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ec
