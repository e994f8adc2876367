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
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ear/instruments/InstrumentStateController.h"
#include "game/ear/instruments/LaserCollectController.h"
#include "game/ear/levels/EarElementController.h"
#include "game/ear/ui/UITweezerPanel.h"
#include "game/presentation/CanalMap.h"
#include "game/presentation/EarElementLook.h"

namespace ec::app::bot {
namespace {
constexpr int kRoomBuildIndex = 0;
constexpr int kEarBuildIndex = 1;
constexpr float kSameColour = 0.97f;  // cosine between two colours' ways from white

// Where a world point is drawn, when it is in front of the camera and on the screen.
bool Project(const Camera* camera, const glm::vec3& world, glm::vec2& out) {
    if (!camera) return false;
    const glm::vec3 p = camera->WorldToScreenPoint(world);
    const glm::vec2 s = glm::vec2(Input::ScreenSize());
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
    if (glm::length(fromWhite) < 0.05f) return m;
    float best = kSameColour;
    for (std::size_t k = 0; k < legendCount; ++k) {
        const float alike = glm::dot(glm::normalize(fromWhite), glm::normalize(glm::vec3(1.0f) - legend[k].colour));
        if (alike > best) {
            best = alike;
            m.kind = legend[k].kind;
        }
    }
    return m;
}

void ScreenView::Reset() {
    instruments = {};
    instrumentShown = {};
    newest = 0;
    elementRefs = {};
    homes = {};
    looks = {};
    elementRefCount = 0;
    panel = {};
    laser = {};
    map = {};
    legendCount = 0;
    contact = {};
    playRef = {};
    nextRef = {};
}

void ScreenView::Look(ScreenFrame& out) {
    const int handle = TheWorld().ActiveScene();
    if (handle != sceneHandle) {
        sceneHandle = handle;
        Reset();
        const int index = SceneManager::ActiveScene().buildIndex;
        location = index == kEarBuildIndex ? Location::Ear : index == kRoomBuildIndex ? Location::Room : Location::None;
        if (location == Location::Ear) FindEarObjects();
        if (location == Location::Room) FindRoomObjects();
    }
    out = {};
    out.where = location;
    out.time = Time::GameTime();
    out.screen = glm::vec2(Input::ScreenSize());
    if (location == Location::Ear) LookAtEar(out);
    if (location == Location::Room) {
        out.play = ReadButton(playRef.Get());
        out.next = ReadButton(nextRef.Get());
    }
}

void ScreenView::FindEarObjects() {
    std::size_t n = 0;
    for (const auto& object : TheWorld().Objects()) {
        if (object->IsDestroyed() || object->SceneHandle() != sceneHandle) continue;
        if (auto* i = object->GetComponent<game::InstrumentStateController>(); i && n < instruments.size())
            instruments[n++] = RefTo(i);
        if (auto* l = object->GetComponent<game::LaserCollectController>()) laser = RefTo(l);
        if (auto* p = object->GetComponent<game::UITweezerPanel>()) panel = RefTo(p);
        if (object->Name() == "Canal Map") {
            map = RefTo(object->GetComponent<RectTransform>());
            if (const auto* c = object->GetComponent<game::CanalMap>())
                for (const auto& k : c->kindColors)
                    if (legendCount < legend.size()) legend[legendCount++] = {k.elementType, glm::vec3(k.color)};
        }
        if (object->Name() == "Tip Contact") contact = RefTo(object.get());
        // The level on show: only its elements are active.
        if (auto* e = object->GetComponent<game::EarElementController>();
            e && object->ActiveInHierarchy() && elementRefCount < ScreenFrame::kMaxElements) {
            homes[elementRefCount] = object->GetTransform().Parent();
            if (const auto* look = object->GetComponent<game::EarElementLook>())
                if (const GameObject* drawn = look->look.Get()) looks[elementRefCount] = RefTo(drawn->GetComponent<MeshRenderer>());
            elementRefs[elementRefCount++] = RefTo(e);
        }
    }
}

void ScreenView::FindRoomObjects() {
    for (const auto& object : TheWorld().Objects()) {
        if (object->IsDestroyed() || object->SceneHandle() != sceneHandle) continue;
        if (object->Name() == "Play Button") playRef = RefTo(object->GetComponent<Button>());
        if (object->Name() == "Next Button") nextRef = RefTo(object->GetComponent<Button>());
    }
}

void ScreenView::LookAtEar(ScreenFrame& out) {
    const Camera* camera = Camera::Main();

    // The instrument drawn at full size; of two (one leaving, one coming), the newer.
    for (std::size_t k = 0; k < instruments.size(); ++k) {
        const game::InstrumentStateController* i = instruments[k].Get();
        const GameObject* model = i ? i->modelTransform.Get() : nullptr;
        // At full size and done growing (it overshoots on the way).
        const bool shown = i && i->GetGameObject().ActiveInHierarchy() &&
                           (!model || std::abs(model->GetTransform().LocalScale().x - 1.0f) < 1e-3f);
        if (shown && !instrumentShown[k]) newest = k;
        instrumentShown[k] = shown;
    }
    for (std::size_t k = 0; k < instruments.size(); ++k) {
        if (!instrumentShown[k] || (instrumentShown[newest] && k != newest)) continue;
        const game::InstrumentStateController* i = instruments[k].Get();
        const Collider* tip = i->sphereTrigger.Get();
        out.instrument.shown = true;
        out.instrument.kind = i->Type();
        out.instrument.tipShown =
            Project(camera, tip ? tip->GetTransform().Position() : i->GetTransform().Position(), out.instrument.tip);
        break;
    }

    for (std::size_t k = 0; k < elementRefCount; ++k) {
        const game::EarElementController* e = elementRefs[k].Get();
        if (!e || !e->GetGameObject().ActiveInHierarchy()) continue;
        const Transform& t = e->GetTransform();
        glm::vec2 at;
        if (!Project(camera, t.Position(), at)) continue;
        ScreenElement& seen = out.elements[out.elementCount++];
        seen.mark = static_cast<int>(k);
        seen.kind = e->ElementType();
        seen.at = at;
        seen.size = t.LossyScale().x;
        seen.carried = t.Parent() != homes[k];
        if (const MeshRenderer* look = looks[k].Get()) seen.glow = look->Highlight();
    }

    out.gauge = ReadGauge(panel.Get());

    if (const game::LaserCollectController* l = laser.Get())
        if (const LineRenderer* line = l->laser.Get(); line && line->IsActiveAndEnabled() && line->PositionCount() >= 2)
            if (Project(camera, line->GetPosition(1), out.beam.end)) {
                out.beam.shown = true;
                const ParticleSystem* smoke = l->laserEvaporateVfx.Get();
                out.beam.burning = smoke && smoke->IsEmitting();
            }

    LookAtMap(out);
    // The mark shows while its ring does.
    if (const GameObject* mark = contact.Get(); mark && mark->ActiveInHierarchy())
        if (const auto* ring = mark->GetComponentInChildren<MeshRenderer>()) {
            out.contact.shown = Project(camera, mark->GetTransform().Position(), out.contact.at);
            out.contact.colour = ring->Color();
        }
}

void ScreenView::LookAtMap(ScreenFrame& out) const {
    const RectTransform* m = map.Get();
    if (!m || !m->GetGameObject().ActiveInHierarchy()) return;
    const UIRect r = m->ScreenRect();
    out.map.shown = true;
    out.map.min = r.min;
    out.map.max = r.max;
    // Markers come and go with the level: read the map's children as they are now.
    for (const Transform* child : m->GetGameObject().GetTransform().Children()) {
        const GameObject& o = child->GetGameObject();
        if (o.Name() == "Map Tip") out.map.tip = ReadMarker(o.GetComponent<RectTransform>());
        else if (o.Name() == "Map Reach") out.map.reach = ReadMarker(o.GetComponent<RectTransform>());
        else if (o.Name() == "Map Element" && out.map.elementCount < ScreenMap::kMaxMarkers) {
            const ScreenMarker marker = ReadMarker(o.GetComponent<RectTransform>());
            if (marker.shown) out.map.elements[out.map.elementCount++] = marker;
        }
    }
}

}  // namespace ec::app::bot
