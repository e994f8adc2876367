// Drives one Room patient's animator through its integer parameter "State"
// and takes two of its clip-end events: "CharacterOnChair" (the patient has
// sat down: FocusOnEarEvent starts the trip to the ear) and "CharacterOut"
// (the happy patient has left: the Room's elements open and the patient is
// hidden). Not CharacterAnimationController (singular), which only answers a
// sit-down clip that ends in "OnChairAnimationDone".
//
//   {"type": "CharacterAnimationsController", "anim": "Patient Tom", "parentObject": "Patient Tom"}
//
// ResetData shows the patient: walking to the chair on a fresh Room; seated
// after a level, turning happy (the rotation moves on, then the animator walks
// the patient out) or unhappy (the Room's elements open at once) 0.2 s later.
// Not here: which patient is shown (SpawnCharactersManager), the clips
// (the animator controller asset).
#pragma once
#include <string_view>
#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/presentation/CharacterAnimationState.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class CharacterAnimationsController : public Component, public AnimationEventReceiver {
    EC_COMPONENT(CharacterAnimationsController)
public:
    // The animator's identifier of the parameter "State".
    static constexpr int State = Animator::StringToHash("State");
    static constexpr float kReactionDelay = 0.2f;

    void Read(Fields& f) override;

    void ResetData();
    void SetAnimationState();
    void CharacterOnChair();
    void CharacterOut();
    bool OnAnimationEvent(std::string_view function) override;

    CharacterAnimationState CurrentAnimationState() const { return currentAnimationState; }
    Animator* Anim() const { return anim.Get(); }

private:
    Ref<Animator> anim;
    Ref<GameObject> parentObject;
    CharacterAnimationState currentAnimationState = CharacterAnimationState::None;
    Tween reactionCall;
};

}  // namespace ec::game
