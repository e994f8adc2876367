/*
 * Builds each frame's picture of the game from its live objects. Look refreshes the references
 * first, because the location and both readers depend on them, and then reads only the location on
 * screen. An ear element's position and its projection are kept in `places` and worked out again
 * only when its transform or the camera's look has changed.
 */
#include "app/bot/BotView.h"

#include "app/bot/SeenReading.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/ear/instruments/IInstrumentMove.h"
#include "game/ear/instruments/InstrumentStateController.h"
#include "game/ear/instruments/LaserCollectController.h"
#include "game/ear/levels/EarElementController.h"

namespace ec::app::bot {
namespace {
// Below half scale an element is not in place: one still growing is not yet a target, and a
// shrinking pimple stops being one before it reaches 0.
constexpr float kGrown = 0.5f;

// The object projects onto the screen in front of the camera.
bool OnScreen(const Camera* camera, const glm::vec3& world) {
    if (!camera) return false;
    const glm::vec3 p = camera->WorldToScreenPoint(world);
    const glm::vec2 s = glm::vec2(Input::ScreenSize());
    // The depth test is needed because a point behind the camera can still project inside the
    // screen's rectangle.
    return p.z > camera->nearClipPlane && p.x >= 0.0f && p.y >= 0.0f && p.x <= s.x && p.y <= s.y;
}
}  // namespace

void BotView::Look() {
    objects.Refresh();
    if (objects.location == Location::Ear) LookAtEar();
    if (objects.location == Location::Room) LookAtRoom();
}

void BotView::LookAtEar() {
    const Camera* camera = Camera::Main();
    if (camera) {
        const glm::vec2 screen = glm::vec2(Input::ScreenSize());
        const glm::mat4 view = camera->ViewMatrix(), projection = camera->ProjectionMatrix(screen.x / screen.y);
        // A change in any of these outdates every kept projection at once, by raising one number.
        // The first camera seen raises it to 1, so 0 stays free to mean "not projected".
        if (camera != keptCamera || view != keptView || projection != keptProjection || screen != keptScreen) {
            keptCamera = camera;
            keptView = view;
            keptProjection = projection;
            keptScreen = screen;
            ++cameraLook;
        }
    }

    instrument = {};
    for (const auto& ref : objects.instruments) {
        const game::InstrumentStateController* i = ref.Get();
        if (!i || !i->GetGameObject().ActiveInHierarchy()) continue;
        const game::IInstrumentMove* move = i->MoveController();
        const Collider* tip = i->sphereTrigger.Get();
        instrument.type = i->Type();
        instrument.steerable = move && move->CanUpdate();
        // Without a trigger collider the instrument's own position stands in for its tip.
        instrument.tip = game::ToCanal(tip ? tip->GetTransform().Position() : i->GetTransform().Position());
        if (instrument.steerable) break;  // the one in use; others may still be leaving
    }

    elementCount = 0;
    for (std::size_t k = 0; k < objects.elementCount; ++k) {
        const game::EarElementController* e = objects.elements[k].Get();
        if (!e || !e->GetGameObject().ActiveInHierarchy()) continue;
        const Transform& t = e->GetTransform();
        KeptPlace& place = places[k];
        // The pointer is compared too, since after a scene change the same slot can hold another
        // element.
        if (place.transform != &t || t.ChangedSince(place.at)) {
            place.transform = &t;
            place.at = Transform::LatestChange();
            place.position = t.Position();
            place.canal = game::ToCanal(place.position);
            place.scale = t.LossyScale().x;
            // The element moved, so its projection must be redone even if the camera stood still.
            place.seenBy = 0;
        }
        if (!camera) continue;
        if (place.seenBy != cameraLook) {
            place.seenBy = cameraLook;
            place.onScreen = OnScreen(camera, place.position);
        }
        if (!place.onScreen) continue;
        // Elements off screen are skipped and the rest packed together, so an index here is not
        // `k`; `homes` and `places` still go by `k`.
        SeenElement& seen = elements[elementCount++];
        seen.id = e;
        seen.kind = e->ElementType();
        seen.at = place.canal;
        seen.scale = place.scale;
        // An instrument that takes an element becomes its parent, so any parent but the recorded
        // home counts as being carried.
        seen.attached = t.Parent() != objects.homes[k];
        const Collider* c = e->ElementCollider();
        // An element without a collider passes; one with a disabled collider can no longer be
        // touched.
        seen.inPlace = !seen.attached && seen.scale >= kGrown && (!c || c->Enabled());
    }

    gauge = ReadGauge(objects.panel.Get());

    beam = {};
    // The beam's end is the line's point 1, so a line with fewer than two points counts as no
    // beam.
    if (const game::LaserCollectController* l = objects.laser.Get())
        if (const LineRenderer* line = l->laser.Get(); line && line->IsActiveAndEnabled() && line->PositionCount() >= 2) {
            beam.shown = true;
            beam.end = line->GetPosition(1);
            const ParticleSystem* smoke = l->laserEvaporateVfx.Get();
            beam.burning = smoke && smoke->IsEmitting();
        }
}

void BotView::LookAtRoom() {
    playButton = ReadButton(objects.play.Get());
    nextButton = ReadButton(objects.next.Get());
}

}  // namespace ec::app::bot
