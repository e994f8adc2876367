/*
 * Gathers the level's elements on creation, hides them by scale and reports how many of each kind
 * there are. The camera event then starts a staggered growth over the same list, and a delayed
 * call hands control to EarLevelManager. The counts are registered first, so they are known before
 * the turns start.
 */
#include "game/ear/levels/EarLevel.h"

#include <array>
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/core/PubSubManager.h"
#include "game/core/events/EarEvents.h"
#include "game/progression/EarLevelManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(EarLevel);

namespace {
using fw::PubSubManager;
using Action = fw::NonParameterizedAction;
}  // namespace

void EarLevel::InitData() {
    PubSubManager::RegisterListener<game::EarCameraOnPositionEvent>(Action::Bind<&EarLevel::ActivateAllElements>(this));
    levelElementList.clear();
    std::array<int, 5> counters{};
    for (EarElementController* e : GetGameObject().GetComponentsInChildren<EarElementController>()) {
        levelElementList.push_back(RefTo(e));
        e->GetTransform().SetLocalScale(glm::vec3(0.0f));
        const int kind = static_cast<int>(e->ElementType());
        // A kind outside the five counters is left out of the counts, though its element is still
        // listed, shrunk and grown.
        if (kind >= 0 && kind < static_cast<int>(counters.size())) counters[static_cast<std::size_t>(kind)]++;
    }
    for (std::size_t kind = 0; kind < counters.size(); ++kind)
        if (counters[kind] != 0)
            EarLevelManager::AddElementsTypes(static_cast<game::EarElementType>(kind), counters[kind]);
}

void EarLevel::OnDestroy() {
    PubSubManager::UnregisterListener<game::EarCameraOnPositionEvent>(Action::Bind<&EarLevel::ActivateAllElements>(this));
}

void EarLevel::ActivateAllElements() {
    // With 20 elements the growths start from 0.1 s to 0.48 s and delay ends at 0.5, so the turns
    // start at 0.25 s, while later elements are still waiting to grow.
    float delay = kFirstGrowDelay;
    for (auto& ref : levelElementList) {
        if (EarElementController* e = ref.Get())
            Tweens::Scale(e->GetTransform(), glm::vec3(1.0f), kGrowDuration).SetEase(Ease::OutBounce).SetDelay(delay);
        delay += kGrowStagger;
    }
    // Unscaled: the turns start on time whatever the time scale.
    Tweens::DelayedCall(delay * 0.5f, [] { EarLevelManager::AllElementSpawned(); }).SetLink(*this);
}

}  // namespace ec::game
