/*
 * Registers the Text component and reads its fields, the base graphic's first, failing a font size
 * not above 0.
 */
#include "engine/ui/Text.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace ec {

EC_REGISTER_COMPONENT(Text);

void Text::Read(Fields& f) {
    Graphic::Read(f);
    f("text", text);
    f("fontSize", fontSize);
    f("alignment", alignment);
    if (fontSize <= 0) f.Fail("fontSize", "should be above 0");
}

}  // namespace ec
