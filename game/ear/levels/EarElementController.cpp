/*
 * Runs an ear element from first touch to removal. A trigger touch enters through Hit, which
 * either hands the element to the current instrument or, for a pimple in another turn, takes a hit
 * point. Pull increments and the laser's evaporation arrive later through UpdateSkinMesh and
 * EvaporatePimple, and these paths meet in Collect, which lets an element count once. Flags such
 * as canHit, canCollect and canScaleSkinMesh gate the steps, and several are raised again only
 * when a tween completes, so killing a tween also decides what may happen next.
 */
#include "game/ear/levels/EarElementController.h"

#include "catalogs/TagCatalog.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/core/PubSubManager.h"
#include "framework/vibration/VibrationManager.h"
#include "game/core/events/EarEvents.h"
#include "game/ear/levels/RunEmojiEvent.h"
#include "game/progression/EarLevelManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(EarElementController);

namespace {
using fw::HapticPattern;
using fw::PubSubManager;
using ClearAction = fw::NonParameterizedAction;

constexpr float kHurtPunch = 0.6f;
constexpr float kJoltDuration = 0.2f;
constexpr float kBurstShrink = 0.2f;
constexpr float kEvaporatedShrink = 0.3f;
constexpr float kShakeDuration = 0.35f;

EmojiType EmojiFor(EarElementType t) {
    switch (t) {
        case EarElementType::Debris: return EmojiType::Happy;
        case EarElementType::Pimple: return EmojiType::Sad;
        case EarElementType::Wax: return EmojiType::Happy;
        case EarElementType::Hair: return EmojiType::Normal;
        default: return EmojiType::None;
    }
}

void RunEmoji(EmojiType t) { PubSubManager::Publish(RunEmojiEvent{t}); }

// The kinds that come out gradually: they need a BlendShapes mesh and publish the focus event that
// starts the pull.
bool Pulled(EarElementType t) { return t == EarElementType::Wax || t == EarElementType::Hair; }

void ShakeCamera(float duration, float strength) {
    ShakeCameraEvent e;
    e.Duration = duration;
    e.Strength = strength;
    PubSubManager::Publish(e);
}

void SpawnVfx(VfxType type, const glm::vec3& position, const glm::vec3& rotation) {
    SpawnVfxEvent e;
    e.VfxType = type;
    e.SpawnPosition = position;
    e.SpawnRotation = rotation;
    PubSubManager::Publish(e);
}
}  // namespace

void EarElementController::Read(Fields& f) { f("elementType", elementType); }

// Null until a touch in the element's own turn has attached it to a holder.
Transform* EarElementController::InstrumentTransform() const {
    GameObject* o = instrumentTransform.Get();
    return o ? &o->GetTransform() : nullptr;
}

// The element type must be set before this runs: the blend shape lookup and the emoji are chosen
// from it here, and a later SetElementType does not choose them again.
void EarElementController::InitData() {
    PubSubManager::RegisterListener<game::ClearEarElementsCollectedEvent>(
        ClearAction::Bind<&EarElementController::DeactivateElement>(this));
    amountHealth = kAmountHealth;
    newSkinMeshValue = 0.0f;
    lastSkinMeshValue = -1.0f;
    strength = 0.12f;
    pimpleHp = kPimpleHp;
    canHit = true;
    isCollected = false;
    pimpleActive = true;
    canCollect = true;
    canScaleSkinMesh = false;
    canScalePimple = true;
    instrumentTransform = nullptr;
    elementCollider = RefTo(GetGameObject().GetComponent<Collider>());
    if (Pulled(elementType)) {
        skinnedMeshRenderer = RefTo(GetGameObject().GetComponentInChildren<BlendShapes>(true));
        SetBlendShape(0.0f);
    }
    emojiType = EmojiFor(elementType);
    // Captures this, so a holder of the callback may call it only while the element lives; the
    // tweezers drop theirs when a hair is collected.
    onUpdateSkinMesh = [this](float value) { UpdateSkinMesh(value); };
}

void EarElementController::OnDestroy() {
    PubSubManager::UnregisterListener<game::ClearEarElementsCollectedEvent>(
        ClearAction::Bind<&EarElementController::DeactivateElement>(this));
}

void EarElementController::OnTriggerEnter(Collider& other) {
    if (other.IsTrigger() && other.GetGameObject().CompareTag(catalogs::TagCatalog::Instrument)) Hit();
}

// The turn's own kind is tested first, so a pimple touched during the laser's turn attaches and
// loses no health. Any other mismatch, such as wax touched during the hair turn, does nothing.
void EarElementController::Hit() {
    if (elementType == EarLevelManager::CurrentEarElementTypeForInstr()) {
        if (!canHit) return;
        // Not raised again on this path, so the element attaches once and further touches in its
        // turn are ignored.
        canHit = false;
        Transform* holder = EarLevelManager::CurrentEarElementParent();
        instrumentTransform = holder ? RefTo(&holder->GetGameObject()) : Ref<GameObject>();
        // From now on the element moves with the instrument.
        if (holder) GetTransform().SetParent(holder, true);
        switch (elementType) {
            case EarElementType::Debris: Collect(); break;
            case EarElementType::Hair:
            case EarElementType::Wax: {
                // Strength of the shake in UpdateSkinMesh. Pimples do not come through here and
                // keep the 0.12 from InitData for their evaporation shake.
                strength = elementType == EarElementType::Hair ? 0.3f : 0.05f;
                canScaleSkinMesh = true;
                game::EarElementIFocusEvent e;
                e.EarElementType = elementType;
                e.OnUpdateSkinMesh = onUpdateSkinMesh;
                PubSubManager::Publish(e);
                break;
            }
            default: break;
        }
    } else if (elementType == EarElementType::Pimple) {
        HitPimple();
    }
}

void EarElementController::HitPimple() {
    if (!canHit || !pimpleActive) return;
    canHit = false;
    scaleTween.Kill();
    // Touches during the jolt do not count.
    scaleTween = Tweens::PunchScale(GetTransform(), glm::vec3(kHurtPunch), kJoltDuration, 3, 1.0f)
                     .SetEase(Ease::OutExpo)
                     .SetLink(*this)
                     .OnComplete([this] { canHit = true; });
    SpawnVfx(game::VfxType::PimpleHit, GetTransform().Position(), GetTransform().Up());
    // Health goes 5, 4, 3, 2, 1, 0, so the fifth counted touch takes the branch below.
    amountHealth--;
    if (amountHealth <= 0) {
        pimpleActive = false;
        canHit = false;
        scaleTween.Kill();  // the jolt's completion must not re-enable hits
        scaleTween = Tweens::Scale(GetTransform(), glm::vec3(0.0f), kBurstShrink).SetEase(Ease::OutExpo);
        SpawnVfx(game::VfxType::PimpleExplosion, GetTransform().Position(), glm::vec3(0.0f));
        // A burst pimple does not go through Collect: isCollected stays false, so it is not
        // reported as collected and DeactivateElement leaves it alone.
        EarLevelManager::LevelFailed();
        ShakeCamera(0.6f, 0.5f);
    } else {
        ShakeCamera(0.3f, 0.08f);
    }
    RunEmoji(emojiType);
    fw::VibrationManager::Vibrate(HapticPattern::RigidImpact);
}

void EarElementController::Collect() {
    if (!canCollect) return;
    // Cleared before anything is published, so a call that comes back here while listeners run
    // cannot count the element twice.
    canCollect = false;
    fw::VibrationManager::Vibrate(HapticPattern::MediumImpact);
    // No longer blocks the laser's ray nor reacts to triggers.
    if (Collider* c = elementCollider.Get()) c->SetEnabled(false);
    Collected();
}

void EarElementController::Collected() {
    // Set before the calls below, so that a clear event raised during them already hides this
    // element.
    isCollected = true;
    if (elementType == EarElementType::Debris || Pulled(elementType)) {
        game::EarElementCollectedEvent e;
        e.EarElementType = elementType;
        // Goes out before the level manager is told, so the instrument can end its pull before a
        // next turn starts. Pimples are reported to the level manager only.
        PubSubManager::Publish(e);
    }
    // May start the next turn or end the level before it returns.
    EarLevelManager::EarElementCollected(elementType);
    RunEmoji(EmojiType::Happy);
}

// Adds the increment to a running sum and shows it only at or above the previous high. With 40
// shown, an increment of -5 makes the sum 35 and nothing changes; +3 gives 38, still hidden;
// another +3 gives 41, which is shown.
void EarElementController::UpdateSkinMesh(float value) {
    newSkinMeshValue += value;
    // A negative increment lowers the hidden sum; what is shown only moves
    // again once the sum is back above its previous high.
    if (!canCollect || newSkinMeshValue < lastSkinMeshValue) return;
    // The step that reaches 100 collects without drawing it: 99.9 + 0.3 = 100.2 leaves the blend
    // shape at 99.9.
    if (newSkinMeshValue >= 100.0f) {
        Collect();
        return;
    }
    lastSkinMeshValue = newSkinMeshValue;
    // An increment of 0 still passes the checks above, but must not shake or vibrate, since
    // nothing is being pulled.
    if (value > 0.0f && canScaleSkinMesh) {
        canScaleSkinMesh = false;
        scaleTween = Tweens::ShakeScale(GetTransform(), kShakeDuration, glm::vec3(strength), 4, 90.0f, true)
                         .SetEase(Ease::OutExpo)
                         .SetLink(*this)
                         .OnComplete([this] { canScaleSkinMesh = true; });
        RunEmoji(emojiType);
        fw::VibrationManager::Vibrate(HapticPattern::LightImpact);
    }
    SetBlendShape(newSkinMeshValue);
}

// From 100 points at 0.5 a call, the 200th call brings the pimple to 0 and collects it. The shake
// and vibration run at their own pace, at most one per 0.35 s, while the points drop on each call.
void EarElementController::EvaporatePimple() {
    if (pimpleHp < 0.0f) return;
    pimpleHp -= kPimpleHpPerEvaporation;
    if (canScalePimple) {
        canScalePimple = false;
        scaleTween = Tweens::ShakeScale(GetTransform(), kShakeDuration, glm::vec3(strength), 4, 90.0f, true)
                         .SetEase(Ease::OutExpo)
                         .SetLink(*this)
                         .OnComplete([this] { canScalePimple = true; });
        RunEmoji(EmojiType::Normal);
        fw::VibrationManager::Vibrate(HapticPattern::LightImpact);
    }
    if (pimpleHp <= 0.0f) {
        // The shake and the shrink both drive the scale, so the shake has to end before the shrink
        // starts.
        scaleTween.Kill();
        scaleTween = Tweens::Scale(GetTransform(), glm::vec3(0.0f), kEvaporatedShrink).SetEase(Ease::InExpo);
        Collect();
    }
}

// Collected elements stay active until the clear event arrives; those not collected ignore it.
void EarElementController::DeactivateElement() {
    if (isCollected) GetGameObject().SetActive(false);
}

void EarElementController::SetBlendShape(float weight) {
    if (BlendShapes* b = skinnedMeshRenderer.Get()) b->SetBlendShapeWeight(0, weight);
}

}  // namespace ec::game
