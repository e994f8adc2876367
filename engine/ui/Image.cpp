/*
 * Loads the image's settings after the Graphic ones and keeps the fill amount within range.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace ec {

EC_REGISTER_COMPONENT(Image);

void Image::Read(Fields& f) {
    Graphic::Read(f);
    f("sprite", sprite);
    f("imageType", type);
    f("fillMethod", fillMethod);
    f("fillOrigin", fillOrigin);
    f("fillClockwise", fillClockwise);
    // Goes through a local so that loaded data is clamped by SetFillAmount too: 1.5 becomes 1.
    float amount = fillAmount;
    f("fillAmount", amount);
    SetFillAmount(amount);
    f("preserveAspect", preserveAspect);
    if (fillOrigin < 0 || fillOrigin > 3) f.Fail("fillOrigin", "should be 0, 1, 2 or 3");
}

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

}  // namespace ec
