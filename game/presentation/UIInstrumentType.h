// An instrument icon: which InstrumentType an interface picture stands for.
// UIInstrumentTypeEL is the Ear screen's animated icon (UIInstrumentTypeEL.h);
// UIInstrumentTypeRL, the Room's, adds nothing: the Room's panels only show
// or hide it by its type.
//
//   {"type": "UIInstrumentTypeRL", "instrumentType": "Hook"}
//
// OnValidate is the authoring hook: it names an active icon's object
// `gameNameDefault` + the type's name ("Instrument_RL_Hook"), so icons read
// well in a scene file. Nothing calls it while the game runs.
#pragma once
#include <string>
#include "engine/scene/Component.h"
#include "game/core/GameTypes.h"

namespace ec::game {

class UIInstrumentType : public Component {
public:
    InstrumentType Type() const { return instrumentType; }
    const std::string& GameNameDefault() const { return gameNameDefault; }

    void Read(Fields& f) override;
    void OnValidate();

protected:
    InstrumentType instrumentType = InstrumentType::None;
    std::string gameNameDefault = "Instrument_RL_";
};

class UIInstrumentTypeRL : public UIInstrumentType {
    EC_COMPONENT(UIInstrumentTypeRL)
};

}  // namespace ec::game
