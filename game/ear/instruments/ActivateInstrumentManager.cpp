#include "game/ear/instruments/ActivateInstrumentManager.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "framework/core/Events.h"
#include "framework/core/PubSubManager.h"
#include "game/ear/instruments/NextInstrumentRequest.h"
#include "game/progression/EarLevelManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(ActivateInstrumentManager);

namespace {
using fw::PubSubManager;
using Action = fw::NonParameterizedAction;
using CollectedAction = fw::ParameterizedAction<fw::EarElementCollectedEvent>;
}  // namespace

void ActivateInstrumentManager::Read(Fields& f) { f("instrumentsContainer", instrumentsContainer); }

void ActivateInstrumentManager::InitData() {
    PubSubManager::RegisterListener<fw::ActivateNextInstrumentEvent>(
        Action::Bind<&ActivateInstrumentManager::ActivateInstrument>(this));
    PubSubManager::RegisterListener<fw::EarElementCollectedEvent>(
        CollectedAction::Bind<&ActivateInstrumentManager::InstrumentCollected>(this));
    PubSubManager::RegisterListener<fw::EarLevelDoneEvent>(Action::Bind<&ActivateInstrumentManager::EarLevelDone>(this));
    PubSubManager::RegisterListener<fw::EarLevelFailedEvent>(Action::Bind<&ActivateInstrumentManager::EarLevelDone>(this));

    instrumentsList.clear();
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

void ActivateInstrumentManager::OnDestroy() {
    PubSubManager::UnregisterListener<fw::ActivateNextInstrumentEvent>(
        Action::Bind<&ActivateInstrumentManager::ActivateInstrument>(this));
    PubSubManager::UnregisterListener<fw::EarElementCollectedEvent>(
        CollectedAction::Bind<&ActivateInstrumentManager::InstrumentCollected>(this));
    PubSubManager::UnregisterListener<fw::EarLevelDoneEvent>(Action::Bind<&ActivateInstrumentManager::EarLevelDone>(this));
    PubSubManager::UnregisterListener<fw::EarLevelFailedEvent>(Action::Bind<&ActivateInstrumentManager::EarLevelDone>(this));
}

void ActivateInstrumentManager::ActivateInstrument() {
    if (currentInstrument) DeactivatePreviousInstrument();
    NextInstrumentRequest::SetPending(true);
    currentInstrument = nullptr;
    const fw::InstrumentType type = EarLevelManager::CurrentInstrumentType();
    for (auto& i : instrumentsList) {
        if (i && i->Type() == type) {
            currentInstrument = i;
            break;
        }
    }
    if (!currentInstrument)
        log::Error("no instrument of type {} under the instruments container: the turn cannot end", fw::NameOf(type));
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

void ActivateInstrumentManager::InstrumentCollected(fw::EarElementCollectedEvent data) {
    if (data.EarElementType != fw::EarElementType::Wax && data.EarElementType != fw::EarElementType::Hair) return;
    NextInstrumentRequest::SetPending(false);
    if (InstrumentStateController* current = currentInstrument.Get()) current->InstrumentMoveBack(true);
}

void ActivateInstrumentManager::EarLevelDone() {
    if (InstrumentStateController* current = currentInstrument.Get()) current->InstrumentMoveBack(false);
}

}  // namespace ec::game
