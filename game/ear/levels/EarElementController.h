// One ear element: a bit of debris, a pimple, a wax plug or a hair on the
// canal wall. It reacts when an instrument's trigger touches it: during its
// own instrument's turn it attaches to that instrument (debris is collected
// at once; wax and hair come into focus and are pulled out gradually through
// UpdateSkinMesh; a pimple waits for the laser's EvaporatePimple). A pimple
// touched during another instrument's turn is hurt instead (a 0.2 s jolt
// during which further touches do not count); the fifth hurt bursts it and
// fails the level. Collection is reported to the level progression.
//
//   {"type": "EarElementController", "elementType": "Wax"}
//
// The element's own collider is on the same object (solid, so the laser's
// ray stops on it); wax and hair show their pull on blend shape 0 of a
// BlendShapes component (weight 0 in place .. 100 out).
//
// Not here: which instrument is in (InstrumentStateController), how the pull
// is driven (the collection components), effects and camera shakes (other
// components hear the events published here).
#pragma once
#include <functional>
#include "engine/physics/Collider.h"
#include "engine/render/BlendShapes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/GameTypes.h"

namespace ec::game {

class EarElementController : public Component {
    EC_COMPONENT(EarElementController)
public:
    static constexpr int kAmountHealth = 5;
    static constexpr float kPimpleHp = 100.0f;
    static constexpr float kPimpleHpPerEvaporation = 0.5f;

    EarElementType ElementType() const { return elementType; }
    void SetElementType(EarElementType type) { elementType = type; }

    // The progress entry point: the instrument in focus calls it once per
    // frame with that frame's increment (may be negative or 0).
    void UpdateSkinMesh(float value);
    // The laser's ray rests on the element: 0.5 points off; gone at 0.
    void EvaporatePimple();

    // Readable for the bot, the screens and tests.
    int AmountHealth() const { return amountHealth; }
    float PimpleHp() const { return pimpleHp; }
    float NewSkinMeshValue() const { return newSkinMeshValue; }
    // The progress shown (the blend shape's weight); −1 before any.
    float LastSkinMeshValue() const { return lastSkinMeshValue; }
    bool CanHit() const { return canHit; }
    bool IsCollected() const { return isCollected; }
    bool PimpleActive() const { return pimpleActive; }
    game::EmojiType EmojiType() const { return emojiType; }
    Transform* InstrumentTransform() const;
    Collider* ElementCollider() const { return elementCollider.Get(); }
    BlendShapes* SkinnedMeshRenderer() const { return skinnedMeshRenderer.Get(); }

    void Read(Fields& f) override;
    void Awake() override { InitData(); }
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void InitData();
    void Hit();
    void HitPimple();
    void Collect();
    void Collected();
    void DeactivateElement();
    void SetBlendShape(float weight);

    EarElementType elementType = EarElementType::None;
    int amountHealth = kAmountHealth;
    float newSkinMeshValue = 0.0f;
    float lastSkinMeshValue = -1.0f;
    float strength = 0.12f;
    float pimpleHp = kPimpleHp;
    bool canHit = true;
    bool isCollected = false;
    bool pimpleActive = true;
    bool canCollect = true;
    bool canScaleSkinMesh = false;
    bool canScalePimple = true;
    std::function<void(float)> onUpdateSkinMesh;
    Ref<GameObject> instrumentTransform;
    Ref<Collider> elementCollider;
    Ref<BlendShapes> skinnedMeshRenderer;
    game::EmojiType emojiType = game::EmojiType::None;
    Tween scaleTween;
};

}  // namespace ec::game
