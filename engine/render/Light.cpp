/*
 * Reads and checks a light's settings, and keeps the light in the shared list only between
 * OnEnable and OnDisable.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderLists.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace ec {

EC_REGISTER_COMPONENT(Light);

void Light::Read(Fields& f) {
    f("lightType", lightType);
    f("color", color);
    f("intensity", intensity);
    f("range", range);
    f("spotAngle", spotAngle);
    f("innerSpotAngle", innerSpotAngle);
    if (range < 0.0f) f.Fail("range", "should not be below 0");
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(spotAngle > 0.0f && spotAngle < 180.0f)) f.Fail("spotAngle", "should be between 0 and 180 degrees");
    if (innerSpotAngle < 0.0f || innerSpotAngle > 1.0f) f.Fail("innerSpotAngle", "should be from 0 to 1");
}

void Light::OnEnable() { RenderLists::Join(RenderLists::Get().lights, this); }
void Light::OnDisable() { RenderLists::Leave(RenderLists::Get().lights, this); }

}  // namespace ec
