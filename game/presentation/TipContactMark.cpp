/*
 * Each frame finds where the instrument aims and what its tip is doing to the shown level's
 * elements, then moves, colours and scales the mark to match. Update asks AimNow first; only with
 * an aim on show does it call ContactNow, whose answer becomes the state that decides visibility,
 * colour and size.
 */
#include "game/presentation/TipContactMark.h"

#include <algorithm>
#include <cmath>
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/presentation/EarElementLook.h"
#include "game/progression/EarLevelManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(TipContactMark);

void TipContactMark::Read(Fields& f) {
    f.Required("ring", ring);
    f("shadow", shadow);
    f("wallRadius", wallRadius);
    f("lift", lift);
    f("freeColor", freeColor);
    f("inReachColor", inReachColor);
    f("touchingColor", touchingColor);
    f("dangerColor", dangerColor);
}

void TipContactMark::Awake() {
    if (GameObject* r = ring.Get()) {
        ringRenderer = r->GetComponent<MeshRenderer>();
        // Kept as the base for each later resize, so the pulse scales from the authored size and
        // does not build up from frame to frame.
        ringScale = r->GetTransform().LocalScale();
    }
    for (GameObject* o : {ring.Get(), shadow.Get()})
        if (o) o->SetActive(false);
}

// Elements of the turn's kind are tested for reach, the others only for pimple danger. Touching
// wins over InReach in either order, because InReach replaces only Free; danger returns at once,
// even after a touch was found.
TipContact ContactNow(ShownLevelElements& shown) {
    const EarElementType turnKind = EarLevelManager::CurrentEarElementTypeForInstr();
    TipContact best = TipContact::Free;
    for (const auto& ref : shown.Get()) {
        const EarElementController* e = ref.Get();
        if (!e || !e->GetGameObject().ActiveInHierarchy()) continue;
        const EarElementLook* look = e->GetGameObject().GetComponent<EarElementLook>();
        if (!look) continue;
        // Asked now, not read from the look, which may update later this frame.
        if (e->ElementType() != turnKind) {
            if (PimpleDanger(*e, look->pimple.dangerMargin) > 0.0f) return TipContact::Danger;  // outranks the rest
            continue;
        }
        const ElementReach reach = ReachNow(*e, look->reach.margins);
        if (reach == ElementReach::Touching) best = TipContact::Touching;
        else if (reach == ElementReach::InReach && best == TipContact::Free) best = TipContact::InReach;
    }
    return best;
}

void TipContactMark::Update() {
    // The mark's own margins go into the aim only; ContactNow takes the margins from each
    // element's look.
    const InstrumentAim aim = AimNow(margins);
    GameObject* r = ring.Get();
    GameObject* s = shadow.Get();
    state = aim.shown ? ContactNow(shown) : TipContact::Hidden;
    const bool on = state != TipContact::Hidden;
    for (GameObject* o : {r, s})
        if (o && o->ActiveSelf() != on) o->SetActive(on);
    if (!on) return;

    // Straight out from the axis at the reach point's angle and depth, on the
    // canal's mean radius: `lift` clears its bumps (a ray a frame to find
    // them cost more than the rest of the Ear's presentation).
    const glm::vec3 out = glm::normalize(glm::vec3(aim.point.x, aim.point.y, 0.0f) + glm::vec3(0.0f, 1e-6f, 0.0f));
    // The tiny y offset in out keeps normalize from dividing by zero when the point lies on the
    // axis; out is then straight up. For out (1, 0, 0), radius 0.6 and lift 0.01, the mark ends at
    // x 0.59.
    const glm::vec3 onWall = glm::vec3(0.0f, 0.0f, aim.point.z) + out * wallRadius;
    Transform& t = GetTransform();
    t.SetPosition(onWall - out * lift);
    t.SetRotation(glm::quat(glm::radians(glm::vec3(0.0f, 0.0f, aim.at.angle + 180.0f))));

    glm::vec4 color = freeColor;
    float size = 1.0f;
    // Swings between 0 and 1 three times per second of game time, so the ring's size runs from 0.9
    // to 1.0 in reach and from 0.9 to 1.05 in danger.
    const float wave = 0.5f + 0.5f * std::sin(6.2831853f * 3.0f * static_cast<float>(Time::GameTime()));
    switch (state) {
        case TipContact::InReach: color = inReachColor, size = 0.9f + 0.1f * wave; break;
        case TipContact::Touching: color = touchingColor, size = 0.8f; break;
        case TipContact::Danger: color = dangerColor, size = 0.9f + 0.15f * wave; break;
        default: break;
    }
    // Applied after the state's size, so a touching laser gets 0.8 * 0.5 = 0.4 of the authored
    // scale.
    if (aim.laser) size *= 0.5f;  // the beam's spot, not a tip's reach
    if (ringRenderer) {
        ringRenderer->material.color = color;
        ringRenderer->material.emission = glm::vec3(color) * 0.6f;
    }
    if (r) r->GetTransform().SetLocalScale(ringScale * size);
}

}  // namespace ec::game
