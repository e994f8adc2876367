/*
 * Works out a canvas's scale and rectangle from the current screen size on each call, so a resize
 * needs no notification.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ec {

EC_REGISTER_COMPONENT(Canvas);

void Canvas::Read(Fields& f) {
    f("sortingOrder", sortingOrder);
    f("referenceResolution", referenceResolution);
    f("matchWidthOrHeight", matchWidthOrHeight);
    if (referenceResolution.x < 0 || referenceResolution.y < 0)
        f.Fail("referenceResolution", "should not be negative");
    if (matchWidthOrHeight < 0 || matchWidthOrHeight > 1) f.Fail("matchWidthOrHeight", "should be between 0 and 1");
}

float Canvas::ScaleFactor() const {
    // A zero on either axis turns scaling off, which also keeps the divisions below away from
    // zero.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const glm::vec2 screen(Input::ScreenSize());
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    // Blending logarithms lets opposite ratios cancel: twice the reference width and half its
    // height give 1 and -1, so a match of 0.5 yields 2^0 = 1.
    return std::exp2(logW + (logH - logW) * glm::clamp(matchWidthOrHeight, 0.0f, 1.0f));
}

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->GetGameObject().GetComponent<Canvas>()) return false;
    return true;
}

UIFrame Canvas::Frame() const {
    const float s = ScaleFactor();
    UIFrame f;
    f.toScreen = glm::mat3(s, 0, 0, 0, s, 0, 0, 0, 1);
    f.rectMin = glm::vec2(0.0f);
    // At scale 2, a 1920 pixel width becomes 960 units, which toScreen doubles back to 1920.
    f.rectMax = glm::vec2(Input::ScreenSize()) / s;
    return f;
}

}  // namespace ec
