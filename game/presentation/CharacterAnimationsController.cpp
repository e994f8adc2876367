/*
 * Runs a patient's visit: ResetData picks the state, SetAnimationState announces it and passes it
 * to the animator, and clip events come back through OnAnimationEvent. EarLevelManager's
 * back-from-level flag decides between a walk in and a seated start; CharacterOut clears it, so
 * that the next ResetData begins with a walk.
 */
#include "game/presentation/CharacterAnimationsController.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "framework/core/PubSubManager.h"
#include "game/core/events/RoomEvents.h"
#include "game/progression/EarLevelManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(CharacterAnimationsController);

using fw::PubSubManager;

void CharacterAnimationsController::Read(Fields& f) {
    f("anim", anim);
    f("parentObject", parentObject);
}

void CharacterAnimationsController::ResetData() {
    currentAnimationState = CharacterAnimationState::WalkToChair;
    if (!EarLevelManager::BackFromGameLevel()) {
        SetAnimationState();
        return;
    }
    // The seated state must reach the animator before the reaction is stored over it. During the
    // delay CurrentAnimationState already reports the reaction while the animator still has
    // OnChairIdle.
    currentAnimationState = CharacterAnimationState::OnChairIdle;
    SetAnimationState();
    currentAnimationState = EarLevelManager::LevelDone() ? CharacterAnimationState::IsHappy : CharacterAnimationState::InNotHappy;
    // A patient shown again before the reaction would otherwise react twice
    // (and move the rotation on twice).
    reactionCall.Kill();
    reactionCall = Tweens::DelayedCall(kReactionDelay, [this] { SetAnimationState(); }).SetLink(*this);
}

// Events go out before the animator is set, and even if none is assigned. Walking and sitting
// publish nothing.
void CharacterAnimationsController::SetAnimationState() {
    if (currentAnimationState == CharacterAnimationState::InNotHappy)
        PubSubManager::Publish(OpenRoomScreenElementsEvent{});
    else if (currentAnimationState == CharacterAnimationState::IsHappy)
        PubSubManager::Publish(PrepareNexCharacterEvent{});
    if (Animator* a = anim.Get()) a->SetInteger(State, static_cast<int>(currentAnimationState));
}

void CharacterAnimationsController::CharacterOnChair() { PubSubManager::Publish(FocusOnEarEvent{}); }

void CharacterAnimationsController::CharacterOut() {
    EarLevelManager::SetBackFromGameLevel(false);
    PubSubManager::Publish(OpenRoomScreenElementsEvent{});
    if (GameObject* parent = parentObject.Get()) parent->SetActive(false);
}

bool CharacterAnimationsController::OnAnimationEvent(std::string_view function) {
    if (function == "CharacterOnChair") CharacterOnChair();
    else if (function == "CharacterOut") CharacterOut();
    else return false;
    return true;
}

}  // namespace ec::game
