/*
 * Runs the gradual pull shared by the instruments. A focus event stores the element's function and
 * starts a routine that calls SetSkinMeshVal each frame; an override computes skinMeshValue there
 * and hands it on through UpdateElementSkinMesh. A collection event clears the flag and the
 * function, which ends the cycle.
 */
#include "game/ear/instruments/InstrumentCollectBase.h"

#include "engine/core/Routine.h"
#include "engine/scene/GameObject.h"
#include "framework/core/PubSubManager.h"

namespace ec::game {
namespace {
using FocusAction = fw::ParameterizedAction<EarElementIFocusEvent>;
using CollectedAction = fw::ParameterizedAction<EarElementCollectedEvent>;
}  // namespace

void InstrumentCollectBase::ListenToFocus() {
    fw::PubSubManager::RegisterListener<game::EarElementIFocusEvent>(
        FocusAction::Bind<&InstrumentCollectBase::EarElementIFocus>(this));
}

void InstrumentCollectBase::ListenToCollected() {
    fw::PubSubManager::RegisterListener<game::EarElementCollectedEvent>(
        CollectedAction::Bind<&InstrumentCollectBase::EarElementCollected>(this));
}

void InstrumentCollectBase::InitData() {
    ListenToFocus();
    ListenToCollected();
    // Stays null when the object has no movement component, so subclasses check it before use.
    instrumentMove = GetGameObject().GetComponent<IInstrumentMove>();
}

void InstrumentCollectBase::OnDestroy() {
    fw::PubSubManager::UnregisterListener<game::EarElementIFocusEvent>(
        FocusAction::Bind<&InstrumentCollectBase::EarElementIFocus>(this));
    fw::PubSubManager::UnregisterListener<game::EarElementCollectedEvent>(
        CollectedAction::Bind<&InstrumentCollectBase::EarElementCollected>(this));
}

void InstrumentCollectBase::EarElementIFocus(game::EarElementIFocusEvent data) {
    onUpdateSkinMesh = std::move(data.OnUpdateSkinMesh);
    // Must be set before the routine starts, since the loop tests it before its first step.
    canUpdateSkinMesh = true;
    StartRoutine(StartUpdateElementSkinMesh());
}

void InstrumentCollectBase::EarElementCollected(game::EarElementCollectedEvent) {
    canUpdateSkinMesh = false;
    onUpdateSkinMesh = nullptr;
}

Routine InstrumentCollectBase::StartUpdateElementSkinMesh() {
    // Tested again after each frame's wait, so a collection in between ends the routine without
    // another increment.
    while (canUpdateSkinMesh) {
        SetSkinMeshVal();
        co_await NextFrame{};
    }
}

void InstrumentCollectBase::UpdateElementSkinMesh() {
    // Calling an empty std::function would throw, so the increment is dropped when no element is
    // in focus.
    if (!onUpdateSkinMesh) return;
    // The call may collect the element, whose listeners clear onUpdateSkinMesh
    // while it runs: call a copy (a bound element fits without allocating).
    const std::function<void(float)> call = onUpdateSkinMesh;
    call(skinMeshValue);
}

}  // namespace ec::game
