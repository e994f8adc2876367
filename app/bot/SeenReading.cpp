/*
 * Both readers start from a default value, not ready or closed, and return it early when the
 * control cannot be used.
 */
#include "app/bot/SeenReading.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ear/CanalGeometry.h"
#include "game/ear/ui/UITweezerPanel.h"

namespace ec::app::bot {

SeenButton ReadButton(const Button* b) {
    SeenButton seen;
    if (!b || !b->IsActiveAndEnabled() || !b->Interactable()) return seen;
    const auto* rect = b->GetGameObject().GetComponent<RectTransform>();
    if (!rect) return seen;
    seen.ready = true;
    seen.centre = rect->ScreenRect().Center();
    return seen;
}

SeenGauge ReadGauge(const game::UITweezerPanel* p) {
    SeenGauge gauge;
    if (!p || !p->GetGameObject().ActiveInHierarchy()) return gauge;
    // A panel still growing in reads as closed, though its needle and zone are filled in all the
    // same.
    gauge.open = p->GetTransform().LocalScale().x >= 0.999f;
    if (const GameObject* needle = p->lineTransform.Get())
        gauge.needle = game::WrapDegrees(needle->GetTransform().LocalEulerAngles().z);
    // The zone's lower end comes from maxGoodAngle and its upper end from minGoodAngle, crosswise
    // to their names.
    gauge.low = p->maxGoodAngle;
    gauge.high = p->minGoodAngle;
    return gauge;
}

}  // namespace ec::app::bot
