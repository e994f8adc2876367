// Tween shortcuts for UI values, on top of the tween library's Tweens::To.
// Each is keyed by what it animates (Tweens::Kill(&image) stops a colour or
// fill tween of that image; position and size tweens are keyed by the object's
// Transform, like the transform shortcuts) and dies silently with its object.
// Scale and rotation of UI objects use the transform shortcuts directly
// (Tweens::Scale(rect.GetTransform(), ...)).
#pragma once
#include <glm/glm.hpp>
#include "engine/tween/Tweens.h"

namespace ec {

class Graphic;
class Image;
class RectTransform;

class UITweens {
public:
    static Tween Color(Graphic& g, const glm::vec4& to, float duration);
    // The alpha only; red, green and blue are left to other motion.
    static Tween Fade(Graphic& g, float toAlpha, float duration);
    static Tween FillAmount(Image& image, float to, float duration);
    static Tween AnchorPos(RectTransform& rect, glm::vec2 to, float duration);
    static Tween SizeDelta(RectTransform& rect, glm::vec2 to, float duration);
};

}  // namespace ec
