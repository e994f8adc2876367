/*
 * Reads and checks a contact shadow's settings and keeps the component in the shared render list
 * while it is enabled.
 */
#include "engine/render/ContactShadow.h"

#include "engine/render/RenderLists.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace ec {

EC_REGISTER_COMPONENT(ContactShadow);

void ContactShadow::Read(Fields& f) {
    f("radius", radius);
    f("opacity", opacity);
    f("softness", softness);
    f("offset", offset);
    // Zero is accepted and there is no upper limit, unlike opacity and softness, which must stay
    // within 0 to 1.
    if (radius < 0.0f) f.Fail("radius", "should not be below 0");
    if (opacity < 0.0f || opacity > 1.0f) f.Fail("opacity", "should be from 0 to 1");
    if (softness < 0.0f || softness > 1.0f) f.Fail("softness", "should be from 0 to 1");
}

void ContactShadow::OnEnable() { RenderLists::Join(RenderLists::Get().contactShadows, this); }
void ContactShadow::OnDisable() { RenderLists::Leave(RenderLists::Get().contactShadows, this); }

}  // namespace ec
