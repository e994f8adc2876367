// The base of everything the UI draws (Image, Text): a colour with alpha
// (RGBA, each 0..1, multiplied into what is drawn) and whether touches hit it.
// A raycast target blocks touches to whatever lies under it, and a touch on
// it reaches the nearest Button on its object or above it in the hierarchy.
// Adding a graphic to an object gives the object a RectTransform.
#pragma once
#include <glm/glm.hpp>
#include "engine/scene/Component.h"

namespace ec {

enum class GraphicKind { Image, Text };

class Graphic : public Component {
public:
    virtual GraphicKind Kind() const = 0;
    void Read(Fields& f) override;
    void Awake() override;

    glm::vec4 Color() const { return color; }
    void SetColor(const glm::vec4& c) { color = c; }
    float Alpha() const { return color.a; }
    // Keeps red, green and blue.
    void SetAlpha(float a) { color.a = a; }
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool on) { raycastTarget = on; }

private:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
};

}  // namespace ec
