// Decides which instrument works in the ear. It follows the level
// progression's turns (ActivateNextInstrumentEvent): the previous instrument
// withdraws, and the one of EarLevelManager::CurrentInstrumentType comes in
// after a 0.5 s pause of game time. A hook or tweezers withdraws after every
// element it pulls out and asks to come back; the brush and the laser stay in
// until their turn ends. At the level's end (done or failed) the current
// instrument withdraws for good.
//
//   {"type": "ActivateInstrumentManager", "instrumentsContainer": "Instruments"}
//
// The container must hold exactly one active instrument per type Brush, Hook,
// Tweezers and Laser; they are deactivated at creation.
//
// Not here: the turn order (EarLevelManager), how an instrument comes in and
// goes out (InstrumentStateController).
#pragma once
#include <vector>
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/events/EarEvents.h"
#include "game/ear/instruments/InstrumentStateController.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class ActivateInstrumentManager : public Component {
    EC_COMPONENT(ActivateInstrumentManager)
public:
    static constexpr float kWaitForNextInstrument = 0.5f;

    // Authored.
    Ref<GameObject> instrumentsContainer;

    const std::vector<Ref<InstrumentStateController>>& InstrumentsList() const { return instrumentsList; }
    InstrumentStateController* CurrentInstrument() const { return currentInstrument.Get(); }

    void Read(Fields& f) override;
    void Awake() override { InitData(); }
    void OnDestroy() override;

private:
    void InitData();
    void ActivateInstrument();
    void InstrumentCollected(game::EarElementCollectedEvent data);
    void EarLevelDone();
    void DeactivatePreviousInstrument();
    Routine EnableNextInstrument();

    std::vector<Ref<InstrumentStateController>> instrumentsList;
    Ref<InstrumentStateController> currentInstrument;
    float waitForNextInstrument = kWaitForNextInstrument;
};

}  // namespace ec::game
