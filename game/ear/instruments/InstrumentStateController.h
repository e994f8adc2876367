// Brings one instrument into the ear and takes it out. Coming in: the model
// grows from 0 after 0.5 s (0.3 s, OutBack) and the steering starts when it
// has grown; the instrument becomes the level progression's current one.
// Going out: the trigger is switched off at once, the steering stops, the
// instrument slides back to z = −1 (after 0.1 s, 1 s, InBack) and its object
// is deactivated, hiding whatever elements it carries; then it either asks to
// be brought back (a hook or tweezers that carried out an element while more
// of its kind remain) or shrinks its hidden model.
//
//   {"type": "InstrumentStateController", "modelTransform": "Hook/Model",
//    "sphereTrigger": "Hook/Tip", "instrumentType": "Hook",
//    "earElementParent": "Hook/Tip/Element Holder", "initZRotation": 0}
//
// Not here: which instrument comes next (ActivateInstrumentManager and the
// level progression), the steering itself (InstrumentMoveBase).
#pragma once
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/GameTypes.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class IInstrumentMove;
class InstrumentCollectBase;

class InstrumentStateController : public Component {
    EC_COMPONENT(InstrumentStateController)
public:
    static constexpr float kGrowDelay = 0.5f;
    static constexpr float kGrowDuration = 0.3f;
    static constexpr float kMoveBackDelay = 0.1f;
    static constexpr float kMoveBackDuration = 1.0f;
    static constexpr float kOutsideZ = -1.0f;
    static constexpr float kShrinkDuration = 0.5f;

    // Authored.
    Ref<GameObject> modelTransform;    // grows 0 → 1 when the instrument comes in
    Ref<Collider> sphereTrigger;       // touches elements; its object is tagged "Instrument"
    game::InstrumentType instrumentType = game::InstrumentType::None;
    Ref<GameObject> earElementParent;  // touched elements are attached under it
    float initZRotation = 0.0f;        // start turn about the world z axis, degrees

    game::InstrumentType Type() const { return instrumentType; }
    // Null when the scene gave none.
    Transform* EarElementParent() const;
    static constexpr std::size_t kHeldElementsRoom = 32;

    void ActivateInstrument();
    void InstrumentMoveBack(bool activateNextInstrument);

    IInstrumentMove* MoveController() const { return moveController; }
    InstrumentCollectBase* CollectBase() const { return instrumentCollectBase; }

    void Read(Fields& f) override;
    void Awake() override { InitData(); }

private:
    void InitData();
    void ResetData();
    void InstrumentOutSide();
    void InstrumentActivated();

    IInstrumentMove* moveController = nullptr;               // same object
    InstrumentCollectBase* instrumentCollectBase = nullptr;  // same object
    bool activateNextInstrument = false;
};

}  // namespace ec::game
