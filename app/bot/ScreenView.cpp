/*
 * Look refreshes the scene's objects first and, when that reports a change, has Found rebuild what
 * is cached from them: each element's glow renderer, the legend and the cue colours. It then
 * clears the frame and fills it for the current location. In the Ear, world points become pixels
 * through Project, while map markers are already screen rectangles and go through ReadMarker,
 * which names their kind from the legend. The shown flags and the newest instrument carry over
 * between calls, so the choice between two instruments depends on what earlier looks saw.
 */
#include "app/bot/ScreenView.h"

#include "app/bot/SeenReading.h"

#include <cmath>
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ear/instruments/InstrumentStateController.h"
#include "game/ear/instruments/LaserCollectController.h"
#include "game/ear/levels/EarElementController.h"
#include "game/presentation/CanalMap.h"
#include "game/presentation/EarElementLook.h"

namespace ec::app::bot {
namespace {
// About 14 degrees apart at most.
constexpr float kSameColour = 0.97f;  // cosine between two colours' ways from white

// Where a world point is drawn, when it is in front of the camera and on the screen.
bool Project(const Camera* camera, const glm::vec3& world, glm::vec2& out) {
    if (!camera) return false;
    const glm::vec3 p = camera->WorldToScreenPoint(world);
    const glm::vec2 s = glm::vec2(Input::ScreenSize());
    // A point behind the camera can still come out at pixels inside the screen, so depth is tested
    // as well. On false, `out` is left as it was.
    if (p.z <= camera->nearClipPlane || p.x < 0.0f || p.y < 0.0f || p.x > s.x || p.y > s.y) return false;
    out = {p.x, p.y};
    return true;
}

}  // namespace

ScreenMarker ScreenView::ReadMarker(const RectTransform* rect) const {
    ScreenMarker m;
    if (!rect || !rect->GetGameObject().ActiveInHierarchy()) return m;
    const UIRect r = rect->ScreenRect();
    m.shown = true;
    m.at = r.Center();
    m.size = r.Size();
    if (const auto* image = rect->GetGameObject().GetComponent<Image>()) m.colour = image->Color();
    // A colour dimmed (alpha) or flashed toward white keeps its way from white.
    const glm::vec3 fromWhite = glm::vec3(1.0f) - glm::vec3(m.colour);
    // So near white there is hardly a direction to compare, and pure white would divide by zero in
    // normalize; the kind stays None.
    if (glm::length(fromWhite) < 0.05f) return m;
    float best = kSameColour;
    for (std::size_t k = 0; k < legendCount; ++k) {
        // Only direction counts: a legend red (1, 0.2, 0.2) lies (0, 0.8, 0.8) from white, and
        // flashed halfway to white it lies (0, 0.4, 0.4), so the cosine is still 1.
        const float alike = glm::dot(glm::normalize(fromWhite), glm::normalize(glm::vec3(1.0f) - legend[k].colour));
        if (alike > best) {
            best = alike;
            m.kind = legend[k].kind;
        }
    }
    return m;
}

void ScreenView::Found() {
    // Flags and renderers are kept by slot, and a slot may hold another object after a refresh, so
    // nothing from before is carried over. An element without a look keeps an empty ref, and its
    // glow then reads 0.
    instrumentShown = {};
    newest = 0;
    looks = {};
    for (std::size_t k = 0; k < objects.elementCount; ++k)
        if (const game::EarElementController* e = objects.elements[k].Get())
            if (const auto* look = e->GetGameObject().GetComponent<game::EarElementLook>())
                if (const GameObject* drawn = look->look.Get()) looks[k] = RefTo(drawn->GetComponent<MeshRenderer>());
    legendCount = 0;
    cues = false;
    if (const game::CanalMap* map = objects.map.Get()) {
        for (const auto& k : map->kindColors)
            if (legendCount < legend.size()) legend[legendCount++] = {k.elementType, glm::vec3(k.color)};
        // The order must follow TipCue from Free on, since LookAtMap adds one to an index here:
        // index 2, the touching colour, becomes Touching (3).
        cueColours = {glm::vec3(map->freeColor), glm::vec3(map->inReachColor), glm::vec3(map->touchingColor),
                      glm::vec3(map->dangerColor)};
        cues = true;
    }
}

void ScreenView::Look(ScreenFrame& out) {
    if (objects.Refresh()) Found();
    // The frame handed in is a reused slot of the memory and still holds an old look; without this
    // its element counts and shown flags would carry on into the new one.
    out = {};
    out.where = objects.location;
    out.time = Time::GameTime();
    out.screen = glm::vec2(Input::ScreenSize());
    if (out.where == Location::Ear) LookAtEar(out);
    if (out.where == Location::Room) {
        out.play = ReadButton(objects.play.Get());
        out.next = ReadButton(objects.next.Get());
    }
}

void ScreenView::LookAtEar(ScreenFrame& out) {
    const Camera* camera = Camera::Main();

    // The instrument drawn at full size; of two (one leaving, one coming), the newer.
    for (std::size_t k = 0; k < objects.instruments.size(); ++k) {
        const game::InstrumentStateController* i = objects.instruments[k].Get();
        const GameObject* model = i ? i->modelTransform.Get() : nullptr;
        // At full size and done growing (it overshoots on the way).
        const bool shown = i && i->GetGameObject().ActiveInHierarchy() &&
                           (!model || std::abs(model->GetTransform().LocalScale().x - 1.0f) < 1e-3f);
        // Only the change from not shown to shown moves `newest`, so an instrument that merely
        // stays on screen never takes the place of one that came in later.
        if (shown && !instrumentShown[k]) newest = k;
        instrumentShown[k] = shown;
    }
    for (std::size_t k = 0; k < objects.instruments.size(); ++k) {
        // While the newest is shown all others are passed over; once it is gone, the first one
        // still shown is taken. With slot 0 out and slot 2 arriving, 2 is reported, and 0 again if
        // 2 leaves first.
        if (!instrumentShown[k] || (instrumentShown[newest] && k != newest)) continue;
        const game::InstrumentStateController* i = objects.instruments[k].Get();
        const Collider* tip = i->sphereTrigger.Get();
        out.instrument.shown = true;
        out.instrument.kind = i->Type();
        // Without a trigger collider the instrument's own position serves as the tip. A tip off
        // the screen clears only tipShown; the instrument still counts as shown.
        out.instrument.tipShown =
            Project(camera, tip ? tip->GetTransform().Position() : i->GetTransform().Position(), out.instrument.tip);
        break;
    }

    for (std::size_t k = 0; k < objects.elementCount; ++k) {
        const game::EarElementController* e = objects.elements[k].Get();
        if (!e || !e->GetGameObject().ActiveInHierarchy()) continue;
        const Transform& t = e->GetTransform();
        glm::vec2 at;
        if (!Project(camera, t.Position(), at)) continue;
        ScreenElement& seen = out.elements[out.elementCount++];
        // The slot in the scene's list, not the place in the frame: when element 1 is off the
        // screen, element 2 moves up to place 1 but keeps mark 2.
        seen.mark = static_cast<int>(k);
        seen.kind = e->ElementType();
        seen.at = at;
        seen.size = t.LossyScale().x;
        // Riding on something shows as a parent other than the home kept for that slot.
        seen.carried = t.Parent() != objects.homes[k];
        if (const MeshRenderer* look = looks[k].Get()) seen.glow = look->Highlight();
    }

    out.gauge = ReadGauge(objects.panel.Get());

    // Point 1 of the line is the beam's end, hence the need for two points. If that end is off the
    // screen, the beam reads as not shown and not burning.
    if (const game::LaserCollectController* l = objects.laser.Get())
        if (const LineRenderer* line = l->laser.Get(); line && line->IsActiveAndEnabled() && line->PositionCount() >= 2)
            if (Project(camera, line->GetPosition(1), out.beam.end)) {
                out.beam.shown = true;
                const ParticleSystem* smoke = l->laserEvaporateVfx.Get();
                out.beam.burning = smoke && smoke->IsEmitting();
            }

    LookAtMap(out);
    // The mark shows while its ring does.
    if (const GameObject* mark = objects.contact.Get(); mark && mark->ActiveInHierarchy())
        if (const auto* ring = mark->GetComponentInChildren<MeshRenderer>()) {
            out.contact.shown = Project(camera, mark->GetTransform().Position(), out.contact.at);
            out.contact.colour = ring->Color();
        }
}

void ScreenView::LookAtMap(ScreenFrame& out) const {
    const game::CanalMap* canal = objects.map.Get();
    const RectTransform* m = canal ? canal->GetGameObject().GetComponent<RectTransform>() : nullptr;
    if (!m || !m->GetGameObject().ActiveInHierarchy()) return;
    const UIRect r = m->ScreenRect();
    out.map.shown = true;
    out.map.min = r.min;
    out.map.max = r.max;
    // Markers come and go with the level: read the map's children as they are now.
    for (const Transform* child : m->GetGameObject().GetTransform().Children()) {
        const GameObject& o = child->GetGameObject();
        if (o.Name() == "Map Tip") out.map.tip = ReadMarker(o.GetComponent<RectTransform>());
        else if (o.Name() == "Map Reach") {
            out.map.reach = ReadMarker(o.GetComponent<RectTransform>());
            // ReadMarker may have matched the outline's colour to a legend entry, so that kind is
            // cleared.
            out.map.reach.kind = game::EarElementType::None;  // a cue, not an element
            if (out.map.reach.shown && cues) {
                // Plain distance in RGB, alpha left out, and with no threshold: a shown outline
                // gets one of the four cues even when its colour is between two of them, as in a
                // fade.
                std::size_t nearest = 0;
                for (std::size_t k = 1; k < cueColours.size(); ++k)
                    if (glm::length(glm::vec3(out.map.reach.colour) - cueColours[k]) <
                        glm::length(glm::vec3(out.map.reach.colour) - cueColours[nearest]))
                        nearest = k;
                out.map.cue = static_cast<TipCue>(nearest + 1);
            }
        }
        else if (o.Name() == "Map Element" && out.map.elementCount < ScreenMap::kMaxMarkers) {
            // Hidden markers take no place, so the first elementCount entries are all shown ones.
            const ScreenMarker marker = ReadMarker(o.GetComponent<RectTransform>());
            if (marker.shown) out.map.elements[out.map.elementCount++] = marker;
        }
    }
}

}  // namespace ec::app::bot
