// The root of one Room patient: what SpawnCharactersManager shows and hides.
//
//   {"type": "CharacterStateController", "animationController": "Patient Tom"}
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/presentation/CharacterAnimationsController.h"

namespace ec::game {

class CharacterStateController : public Component {
    EC_COMPONENT(CharacterStateController)
public:
    void Read(Fields& f) override;
    void ResetData();

    CharacterAnimationsController* AnimationController() const { return animationController.Get(); }

private:
    Ref<CharacterAnimationsController> animationController;
};

}  // namespace ec::game
