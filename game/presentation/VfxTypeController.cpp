/*
 * Tags an effect with its kind and starts its particles on enable. KindOf answers the same
 * question from the template's JSON, before any object exists.
 */
#include "game/presentation/VfxTypeController.h"

#include <string>
#include "engine/core/JsonParse.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace ec::game {

EC_REGISTER_COMPONENT(VfxTypeController);

void VfxTypeController::Read(Fields& f) {
    f("vfx", vfx);
    f("vfxType", vfxType);
}

std::optional<VfxType> VfxTypeController::KindOf(const ObjectTemplate& tmpl) {
    const auto& root = tmpl.Json();
    auto components = root.find("components");
    if (components == root.end() || !components->is_array()) return std::nullopt;
    // The first entry of this type decides; later ones are not looked at.
    for (const auto& c : *components) {
        if (!c.is_object() || StringOr(c, "type", {}) != StaticTypeName) continue;
        // Qualified because inside the class the plain name VfxType finds the accessor, not the
        // enum.
        game::VfxType kind = game::VfxType::None;
        Fields f(c, tmpl.File(), tmpl.Name());
        f("vfxType", kind);
        return kind;
    }
    return std::nullopt;
}

void VfxTypeController::OnEnable() {
    if (ParticleSystem* ps = vfx.Get()) ps->Play(true);
}

}  // namespace ec::game
