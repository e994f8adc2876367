/*
 * Stateless helpers for colour, weighted choice and angles; ToAngle undoes
 * FromAngleToDirectionVector up to whole turns.
 */
#include "framework/utilities/CustomExtensions.h"

#include <cmath>
#include "engine/ui/Image.h"

namespace ec::fw {

void CustomExtensions::SetTransparency(Image& source, float transparency) {
    glm::vec4 color = source.Color();
    color.a = transparency;
    source.SetColor(color);
}

int CustomExtensions::GetRandomIndexByValueAsChance(std::span<const float> elements) {
    float total = 0.0f;
    for (float e : elements) total += e;
    const float r = Random::Value() * total;
    float running = 0.0f;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        running += elements[i];
        // The strict test skips zero weights: with weights 0, 1, 3 and r = 0.5, index 0 fails (0.5
        // < 0) and index 1 wins.
        if (r < running) return static_cast<int>(i);
    }
    return 0;
}

float CustomExtensions::ToAngle(const glm::vec2& v) {
    // atan2 gives −180 to 180, so (0, −1) yields −90 and the loop lifts it to 270.
    float angle = std::atan2(v.y, v.x) * 57.29578f;
    while (angle < 0.0f) angle += 360.0f;
    while (angle >= 360.0f) angle -= 360.0f;
    return angle;
}

glm::vec2 CustomExtensions::FromAngleToDirectionVector(float angle) {
    const float a = angle * 0.017453292f;
    return {std::cos(a), std::sin(a)};
}

}  // namespace ec::fw
