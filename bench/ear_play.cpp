/*
 * Reads the level's state through EarLevelManager on each call and keeps nothing between calls, so
 * a caller has to compare the values from before and after a frame itself.
 */
#include "bench/ear_play.h"

#include "engine/scene/GameObject.h"
#include "game/ear/instruments/IInstrumentMove.h"
#include "game/ear/instruments/InstrumentStateController.h"
#include "game/progression/EarLevelManager.h"

namespace ec::bench {

int ElementsLeft() {
    using game::EarElementType;
    int n = 0;
    for (auto k : {EarElementType::Debris, EarElementType::Pimple, EarElementType::Wax, EarElementType::Hair})
        n += game::EarLevelManager::ElementsLeft(k);
    return n;
}

const game::InstrumentStateController* SteeringInstrument() {
    const auto* in = game::EarLevelManager::CurrentInstrument();
    // The tests run left to right: the instrument and its move controller are checked for null
    // before the calls through them.
    const bool steering = in && in->GetGameObject().ActiveInHierarchy() && in->MoveController() &&
                          in->MoveController()->CanUpdate() && game::EarLevelManager::CurrentInstrumentType() == in->Type();
    return steering ? in : nullptr;
}

}  // namespace ec::bench
