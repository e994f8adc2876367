/*
 * Loads a line's fields, keeps it in the shared line list while enabled, and hands out its points
 * in world space. WorldPositions works from the current points and transform on each call, so
 * there is no cached copy to refresh after a change.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include "engine/render/RenderLists.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"

namespace ec {

EC_REGISTER_COMPONENT(LineRenderer);

void LineRenderer::Read(Fields& f) {
    f("positions", positions);
    f("width", width);
    f("endWidth", endWidth);
    f("color", color);
    f("endColor", endColor);
    f("useWorldSpace", useWorldSpace);
    f("additive", additive);
    // endWidth is not checked, as a negative value there means the start width.
    if (width < 0.0f) f.Fail("width", "should not be below 0");
}

void LineRenderer::OnEnable() { RenderLists::Join(RenderLists::Get().lines, this); }
void LineRenderer::OnDisable() { RenderLists::Leave(RenderLists::Get().lines, this); }

// Kept points stay as they are, added ones start at the origin, and a negative count empties the
// line.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<std::size_t>(std::max(0, count)), glm::vec3{0.0f}); }

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index >= 0 && index < PositionCount()) positions[static_cast<std::size_t>(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? positions[static_cast<std::size_t>(index)] : glm::vec3{0.0f};
}

// One negative part rejects the whole end colour: (1, 0, 0, -1) gives color.
glm::vec4 LineRenderer::EndColor() const {
    return (endColor.r < 0.0f || endColor.g < 0.0f || endColor.b < 0.0f || endColor.a < 0.0f) ? color : endColor;
}

void LineRenderer::WorldPositions(std::vector<glm::vec3>& out) const {
    out.clear();
    if (useWorldSpace) {
        out.insert(out.end(), positions.begin(), positions.end());
        return;
    }
    const glm::mat4 m = GetTransform().LocalToWorldMatrix();
    for (const glm::vec3& p : positions) out.push_back(glm::vec3(m * glm::vec4(p, 1.0f)));
}

}  // namespace ec
