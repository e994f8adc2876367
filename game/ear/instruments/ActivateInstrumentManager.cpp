/*
 * Turns level events into the coming and going of one instrument at a time. A request withdraws
 * the current instrument, picks the one whose type the level progression names, and switches it on
 * after a pause; a collected wax or hair, or the end of the level, sends it out. The flag in
 * NextInstrumentRequest links these paths: a request raises it, a collection lowers it, and the
 * next request reads it to learn whether the outgoing instrument still has to be withdrawn.
 */
#include "game/ear/instruments/ActivateInstrumentManager.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "framework/core/PubSubManager.h"
#include "game/core/events/EarEvents.h"
#include "game/ear/instruments/NextInstrumentRequest.h"
#include "game/progression/EarLevelManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(ActivateInstrumentManager);

namespace {
using fw::PubSubManager;
using Action = fw::NonParameterizedAction;
using CollectedAction = fw::ParameterizedAction<EarElementCollectedEvent>;
}  // namespace

void ActivateInstrumentManager::Read(Fields& f) { f("instrumentsContainer", instrumentsContainer); }

void ActivateInstrumentManager::InitData() {
    PubSubManager::RegisterListener<game::ActivateNextInstrumentEvent>(
        Action::Bind<&ActivateInstrumentManager::ActivateInstrument>(this));
    PubSubManager::RegisterListener<game::EarElementCollectedEvent>(
        CollectedAction::Bind<&ActivateInstrumentManager::InstrumentCollected>(this));
    PubSubManager::RegisterListener<game::EarLevelDoneEvent>(Action::Bind<&ActivateInstrumentManager::EarLevelDone>(this));
    // A failed level ends the turn exactly as a completed one does, so both events share one
    // handler.
    PubSubManager::RegisterListener<game::EarLevelFailedEvent>(Action::Bind<&ActivateInstrumentManager::EarLevelDone>(this));

    instrumentsList.clear();
    // Without a container the list stays empty, so each later request finds no match and logs its
    // own error.
    if (GameObject* container = instrumentsContainer.Get()) {
        for (InstrumentStateController* i : container->GetComponentsInChildren<InstrumentStateController>())
            instrumentsList.push_back(RefTo(i));
    } else {
        log::Error("ActivateInstrumentManager on '{}' has no instrumentsContainer: no instrument can come in",
                   GetGameObject().Name());
    }
    for (auto& i : instrumentsList)
        if (i) i->GetGameObject().SetActive(false);
    NextInstrumentRequest::SetPending(false);
    waitForNextInstrument = kWaitForNextInstrument;
}

// Mirrors InitData: each Bind names the same method and object as there, so a listener added in
// one place needs its counterpart in the other.
void ActivateInstrumentManager::OnDestroy() {
    PubSubManager::UnregisterListener<game::ActivateNextInstrumentEvent>(
        Action::Bind<&ActivateInstrumentManager::ActivateInstrument>(this));
    PubSubManager::UnregisterListener<game::EarElementCollectedEvent>(
        CollectedAction::Bind<&ActivateInstrumentManager::InstrumentCollected>(this));
    PubSubManager::UnregisterListener<game::EarLevelDoneEvent>(Action::Bind<&ActivateInstrumentManager::EarLevelDone>(this));
    PubSubManager::UnregisterListener<game::EarLevelFailedEvent>(Action::Bind<&ActivateInstrumentManager::EarLevelDone>(this));
}

void ActivateInstrumentManager::ActivateInstrument() {
    // Must come before SetPending(true), because it reads the flag left by the previous turn.
    // After a hook has pulled a wax the flag is false and no second withdrawal is sent; raising it
    // first would hide that.
    if (currentInstrument) DeactivatePreviousInstrument();
    NextInstrumentRequest::SetPending(true);
    // Cleared before the search, so that an unmatched type leaves no instrument chosen and the
    // routine below does nothing after its pause.
    currentInstrument = nullptr;
    const game::InstrumentType type = EarLevelManager::CurrentInstrumentType();
    for (auto& i : instrumentsList) {
        if (i && i->Type() == type) {
            currentInstrument = i;
            break;
        }
    }
    if (!currentInstrument)
        log::Error("no instrument of type {} under the instruments container: the turn cannot end", NameOf(type));
    StartRoutine(EnableNextInstrument());
}

void ActivateInstrumentManager::DeactivatePreviousInstrument() {
    // When false, InstrumentCollected has already sent it out.
    if (NextInstrumentRequest::Pending()) currentInstrument->InstrumentMoveBack(true);
}

Routine ActivateInstrumentManager::EnableNextInstrument() {
    co_await WaitSeconds{waitForNextInstrument};
    // Read when the pause ends: a later request may have chosen another one.
    if (InstrumentStateController* next = currentInstrument.Get()) {
        next->GetGameObject().SetActive(true);
        next->ActivateInstrument();
    }
}

void ActivateInstrumentManager::InstrumentCollected(game::EarElementCollectedEvent data) {
    // Debris does not end a visit, so the brush stays in while it collects.
    if (data.EarElementType != game::EarElementType::Wax && data.EarElementType != game::EarElementType::Hair) return;
    // Lowered before the move back, so that a request resulting from the withdrawal already finds
    // it false.
    NextInstrumentRequest::SetPending(false);
    if (InstrumentStateController* current = currentInstrument.Get()) current->InstrumentMoveBack(true);
}

void ActivateInstrumentManager::EarLevelDone() {
    // False marks a withdrawal for good, unlike the true passed elsewhere in this class. Nothing
    // happens if no instrument has been chosen yet.
    if (InstrumentStateController* current = currentInstrument.Get()) current->InstrumentMoveBack(false);
}

}  // namespace ec::game
