// One row of an upgrade button: a value's name, its current value text and
// its growth per level ("Speed", "12 m/s", "15%").
// Idle in this game: no shop places it (docs/architecture.md, "Idle in this game").
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace ec {
class Text;
}

namespace ec::fw {

class UpgradeValueSettings;

class InterfaceUpgradeValue : public Component {
    EC_COMPONENT(InterfaceUpgradeValue)
public:
    void Read(Fields& f) override;
    void Setup(const UpgradeValueSettings& settings);

    Ref<Text> valueNameText;
    Ref<Text> valueText;
    Ref<Text> valueProgressText;
};

}  // namespace ec::fw
