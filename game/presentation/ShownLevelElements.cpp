/*
 * Caches the active ear level's elements so that callers asking every frame do not search the
 * world each time. The search runs again only when the cached level is destroyed or inactive, or
 * while none has been found.
 */
#include "game/presentation/ShownLevelElements.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ear/levels/EarLevel.h"
#include "engine/scene/World.h"

namespace ec::game {

const std::vector<Ref<EarElementController>>& ShownLevelElements::Get() {
    // alive is asked before shownLevel is dereferenced, since the raw pointer would dangle once
    // the level is destroyed.
    if (shownLevel && alive.Get() && shownLevel->ActiveInHierarchy()) return elements;
    elements.clear();
    shownLevel = nullptr;
    for (const auto& object : TheWorld().Objects()) {
        if (object->IsDestroyed() || !object->ActiveInHierarchy()) continue;
        const EarLevel* level = object->GetComponent<EarLevel>();
        if (!level) continue;
        alive = RefTo(level);
        shownLevel = &level->GetGameObject();
        elements.reserve(kMax);
        for (const auto& e : level->LevelElementList())
            if (elements.size() < kMax) elements.push_back(e);
        break;
    }
    return elements;
}

bool OnWall(const EarElementController& e) {
    const Collider* c = e.ElementCollider();
    // A world scale of exactly 0.5 in x still counts as grown; 0.49 does not.
    return e.GetGameObject().ActiveInHierarchy() && !e.IsCollected() && e.InstrumentTransform() == nullptr && c &&
           c->Enabled() && (e.ElementType() != EarElementType::Pimple || e.PimpleActive()) &&
           e.GetTransform().LossyScale().x >= 0.5f;
}

}  // namespace ec::game
