/*
 * Loads the settings common to graphics and, on Awake, reuses or adds the object's RectTransform.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace ec {

void Graphic::Read(Fields& f) {
    f("color", color);
    f("raycastTarget", raycastTarget);
}

void Graphic::Awake() { RectTransform::Of(GetGameObject()); }

}  // namespace ec
