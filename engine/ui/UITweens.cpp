/*
 * Builds tweens for UI values from a getter and a setter that hold a plain pointer to the animated
 * object. The tween does not own that object, so the target or link set on it is what ties it to
 * the object's life. Graphics are their own target, while rect tweens target the Transform and
 * link to the GameObject.
 */
#include "engine/ui/UITweens.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ec {

Tween UITweens::Color(Graphic& g, const glm::vec4& to, float duration) {
    Graphic* p = &g;
    return Tweens::To([p] { return p->Color(); }, [p](const glm::vec4& c) { p->SetColor(c); }, to, duration)
        .SetTarget(static_cast<const Component&>(g));
}

Tween UITweens::Fade(Graphic& g, float toAlpha, float duration) {
    Graphic* p = &g;
    // Writes alpha alone, but Color writes all four channels, so the two running together on one
    // graphic compete for its alpha.
    return Tweens::To([p] { return p->Alpha(); }, [p](float a) { p->SetAlpha(a); }, toAlpha, duration)
        .SetTarget(static_cast<const Component&>(g));
}

Tween UITweens::FillAmount(Image& image, float to, float duration) {
    Image* p = &image;
    return Tweens::To([p] { return p->FillAmount(); }, [p](float v) { p->SetFillAmount(v); }, to, duration)
        .SetTarget(static_cast<const Component&>(image));
}

Tween UITweens::AnchorPos(RectTransform& rect, glm::vec2 to, float duration) {
    RectTransform* p = &rect;
    return Tweens::To([p] { return p->AnchoredPosition(); }, [p](const glm::vec2& v) { p->SetAnchoredPosition(v); },
                      to, duration)
        .SetTarget(&rect.GetTransform())
        .SetLink(rect.GetGameObject());
}

Tween UITweens::SizeDelta(RectTransform& rect, glm::vec2 to, float duration) {
    RectTransform* p = &rect;
    return Tweens::To([p] { return p->SizeDelta(); }, [p](const glm::vec2& v) { p->SetSizeDelta(v); }, to, duration)
        .SetTarget(&rect.GetTransform())
        .SetLink(rect.GetGameObject());
}

}  // namespace ec
