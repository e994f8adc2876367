// A light of the 3D view. Point and spot lights reach `range` (the light fades
// to nothing there, smoothly); a spot shines along its object's +z in a cone
// of `spotAngle` degrees (full angle) with a soft edge; a directional light
// shines along +z everywhere. The game animates `range`.
// The renderer uses the first kMaxLights active lights (enable order),
// directional lights first, leaving out those with no colour or intensity;
// each draw is shaded with those of them that reach its bounds.
//
//   {"type": "Light", "lightType": "Spot", "color": [1, 0.9, 0.8, 1],
//    "intensity": 1.5, "range": 6, "spotAngle": 40}
#pragma once
#include <array>
#include <string_view>
#include <glm/glm.hpp>
#include "engine/core/EnumNames.h"
#include "engine/scene/Component.h"

namespace ec {

enum class LightType : int { Spot = 0, Directional = 1, Point = 2 };
template <> struct EnumNames<LightType> {
    static constexpr std::array<std::string_view, 3> names{"Spot", "Directional", "Point"};
};

class Light : public Component {
    EC_COMPONENT(Light)
public:
    static constexpr int kMaxLights = 8;

    LightType lightType = LightType::Point;
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;      // degrees, the cone's full angle
    float innerSpotAngle = 0.7f;  // fraction of the cone at full strength

    void Read(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ec
