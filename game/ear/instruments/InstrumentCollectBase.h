// The base of an instrument's collection component: how the instrument reacts
// to the element events (an element in focus, an element collected). It holds
// the shared mechanism for elements pulled out gradually (wax, hair): while
// an element of the instrument's kind is in focus, a routine runs once per
// frame, asks the subclass for the frame's progress increment
// (SetSkinMeshVal) and feeds it to the element's progress entry point, until
// the element is collected.
//
// Every instrument that registered hears every element event, whether or not
// it is in the ear: each override filters by element kind. Listeners are
// registered through virtual dispatch, so a subclass's override is what runs.
//
// Not here: moving the instrument (IInstrumentMove), bringing it in and out
// (InstrumentStateController), the element's own progress (EarElementController).
#pragma once
#include <functional>
#include "engine/scene/Component.h"
#include "game/core/events/EarEvents.h"
#include "game/ear/instruments/IInstrumentMove.h"

namespace ec::game {

class InstrumentCollectBase : public Component {
public:
    // Called by the activation each time the instrument comes in.
    virtual void ResetData() {}

    // Readable for the bot and tests.
    bool CanUpdateSkinMesh() const { return canUpdateSkinMesh; }
    bool HasElementInFocus() const { return static_cast<bool>(onUpdateSkinMesh); }
    float SkinMeshValue() const { return skinMeshValue; }
    IInstrumentMove* InstrumentMove() const { return instrumentMove; }

    // At creation: InitData. Subclasses that do something else override Awake.
    void Awake() override { InitData(); }
    // The destruction step: stops listening to both element events (removing
    // a listener that was never added is harmless).
    void OnDestroy() override;

protected:
    // Listens to the focus and collection events; finds the movement component.
    virtual void InitData();
    // Takes the element's progress entry point and starts the progress routine.
    virtual void EarElementIFocus(EarElementIFocusEvent data);
    // Ends the progress routine and drops the entry point.
    virtual void EarElementCollected(EarElementCollectedEvent data);
    // The per-frame progress routine; the first increment is applied at once.
    virtual Routine StartUpdateElementSkinMesh();
    // The frame's increment into skinMeshValue (and feeding it); base: nothing.
    virtual void SetSkinMeshVal() {}
    // Feeds skinMeshValue to the element in focus, if any.
    virtual void UpdateElementSkinMesh();

    void ListenToFocus();
    void ListenToCollected();

    bool canUpdateSkinMesh = false;
    std::function<void(float)> onUpdateSkinMesh;
    IInstrumentMove* instrumentMove = nullptr;  // on the same object
    float skinMeshValue = 0.0f;
};

}  // namespace ec::game
