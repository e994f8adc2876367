/*
 * Loads an instrument icon's type and name prefix, and can rename its object from the two.
 */
#include "game/presentation/UIInstrumentType.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"

namespace ec::game {

EC_REGISTER_COMPONENT(UIInstrumentTypeRL);

void UIInstrumentType::Read(Fields& f) {
    f("instrumentType", instrumentType);
    f("gameNameDefault", gameNameDefault);
}

void UIInstrumentType::OnValidate() {
    // An inactive icon's object keeps the name it already has.
    if (!GetGameObject().ActiveSelf()) return;
    GetGameObject().SetName(gameNameDefault + std::string(NameOf(instrumentType)));
}

}  // namespace ec::game
