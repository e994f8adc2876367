/*
 * Shows one upgrade value in its row of texts. Setup copies finished strings from the settings and
 * keeps no link to them, so it has to be called again whenever the level changes; a text reference
 * that resolves to nothing is skipped.
 */
#include "framework/services/upgrades/InterfaceUpgradeValue.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"
#include "framework/services/upgrades/UpgradeSettings.h"

namespace ec::fw {

EC_REGISTER_COMPONENT(InterfaceUpgradeValue);

void InterfaceUpgradeValue::Read(Fields& f) {
    f("valueNameText", valueNameText);
    f("valueText", valueText);
    f("valueProgressText", valueProgressText);
}

void InterfaceUpgradeValue::Setup(const UpgradeValueSettings& settings) {
    if (Text* t = valueNameText.Get()) t->SetText(settings.ValueName());
    if (Text* t = valueText.Get()) t->SetText(settings.ValueString());
    if (Text* t = valueProgressText.Get()) t->SetText(settings.ProgressString());
}

}  // namespace ec::fw
