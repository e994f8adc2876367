// A line through points, drawn as a flat ribbon that faces the camera, unlit,
// in the transparent pass. Points are in world space, or in the object's space
// with useWorldSpace false. Width and colour go from the start to the end
// (endWidth / endColor default to width / color). additive adds light (a
// laser beam) instead of covering what is behind. Hidden by disabling the
// component or its object.
//
//   {"type": "LineRenderer", "positions": [[0,0,0],[0,0,1]], "width": 0.02,
//    "color": [1, 0.2, 0.2, 1], "additive": true}
#pragma once
#include <vector>
#include <glm/glm.hpp>
#include "engine/scene/Component.h"

namespace ec {

class LineRenderer : public Component {
    EC_COMPONENT(LineRenderer)
public:
    std::vector<glm::vec3> positions;
    float width = 0.05f;
    float endWidth = -1.0f;  // below 0: same as width
    glm::vec4 color{1.0f};
    glm::vec4 endColor{-1.0f};  // any part below 0: same as color
    bool useWorldSpace = true;
    bool additive = false;

    void Read(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    int PositionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);
    // Out-of-range indices are ignored / give the origin.
    void SetPosition(int index, const glm::vec3& p);
    glm::vec3 GetPosition(int index) const;

    float EndWidth() const { return endWidth < 0.0f ? width : endWidth; }
    glm::vec4 EndColor() const;
    // The points in world space, into `out` (its storage reused: drawn every frame).
    void WorldPositions(std::vector<glm::vec3>& out) const;
};

}  // namespace ec
