// The second receiver of a Room patient's animation events, with no fields
// and no state: the sit-down clip may end with "OnChairAnimationDone" instead
// of "CharacterOnChair"; either one publishes FocusOnEarEvent. A clip names
// one of the two, never both: a second FocusOnEarEvent would start a second
// covering fade. Not CharacterAnimationsController (plural), which drives the
// patient's animator and takes the other events.
//
//   {"type": "CharacterAnimationController"}
#pragma once
#include <string_view>
#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"

namespace ec::game {

class CharacterAnimationController : public Component, public AnimationEventReceiver {
    EC_COMPONENT(CharacterAnimationController)
public:
    void OnChairAnimationDone();
    bool OnAnimationEvent(std::string_view function) override;
};

}  // namespace ec::game
