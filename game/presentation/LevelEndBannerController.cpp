/*
 * Stages the two endings of a level from a single event each. Awake hides both banners and
 * subscribes; ShowWin and ShowFail share Pop for the banner itself and then add their own effects.
 * Those effects are not chained to the pop: each gets its own delay, counted from the event, so
 * changing `showDelay` moves the pop, stars, confetti and wobble together.
 */
#include "game/presentation/LevelEndBannerController.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/core/PubSubManager.h"
#include "game/core/events/EarEvents.h"

namespace ec::game {

EC_REGISTER_COMPONENT(LevelEndBannerController);

using fw::NonParameterizedAction;
using fw::PubSubManager;

namespace {
// Bound afresh for registering and for unregistering, so removal relies on two actions with the
// same target and method comparing equal.
NonParameterizedAction OnWin(LevelEndBannerController* c) {
    return NonParameterizedAction::Bind<&LevelEndBannerController::ShowWin>(c);
}
NonParameterizedAction OnFail(LevelEndBannerController* c) {
    return NonParameterizedAction::Bind<&LevelEndBannerController::ShowFail>(c);
}
void Hide(const Ref<GameObject>& o) {
    if (GameObject* g = o.Get()) {
        g->GetTransform().SetLocalScale(glm::vec3(0.0f));
        g->SetActive(false);
    }
}
}  // namespace

void LevelEndBannerController::Read(Fields& f) {
    f("winBanner", winBanner);
    f("failBanner", failBanner);
    f("stars", stars);
    f("confetti", confetti);
    f("rays", rays);
    f("raySpinSeconds", raySpinSeconds);
    f("showDelay", showDelay);
    f("popDuration", popDuration);
    f("popOvershoot", popOvershoot);
    f("starDelay", starDelay);
    f("starStep", starStep);
    f("starPopDuration", starPopDuration);
    f("wobbleDelay", wobbleDelay);
    f("wobbleDegrees", wobbleDegrees);
    f("wobbleDuration", wobbleDuration);
    f("wobbleLoops", wobbleLoops);
}

void LevelEndBannerController::Awake() {
    Hide(winBanner);
    Hide(failBanner);
    // Stars are scaled to zero but not deactivated, because ShowWin only scales them back and
    // never activates them.
    for (const auto& s : stars)
        if (GameObject* g = s.Get()) g->GetTransform().SetLocalScale(glm::vec3(0.0f));
    PubSubManager::RegisterListener<game::EarLevelDoneEvent>(OnWin(this));
    PubSubManager::RegisterListener<game::EarLevelFailedEvent>(OnFail(this));
}

void LevelEndBannerController::OnDestroy() {
    PubSubManager::UnregisterListener<game::EarLevelDoneEvent>(OnWin(this));
    PubSubManager::UnregisterListener<game::EarLevelFailedEvent>(OnFail(this));
}

void LevelEndBannerController::Pop(GameObject& banner) {
    banner.SetActive(true);
    // The banner is active during `showDelay`, and the zero scale keeps it unseen until the pop
    // begins.
    banner.GetTransform().SetLocalScale(glm::vec3(0.0f));
    Tweens::Scale(banner.GetTransform(), 1.0f, popDuration).SetEase(Ease::OutBack, popOvershoot).SetDelay(showDelay).SetLink(*this);
}

void LevelEndBannerController::ShowWin() {
    GameObject* banner = winBanner.Get();
    if (!banner) return;
    Pop(*banner);
    // With the defaults the stars start at 0.7, 0.85 and 1.0 s and so on. An unresolved star still
    // uses up its step, which keeps the later ones on time.
    float delay = showDelay + starDelay;
    for (const auto& s : stars) {
        if (GameObject* g = s.Get())
            Tweens::Scale(g->GetTransform(), 1.0f, starPopDuration).SetEase(Ease::OutBack, popOvershoot).SetDelay(delay).SetLink(*this);
        delay += starStep;
    }
    // Linked to the confetti rather than to this component, since the callback holds only that
    // pointer.
    if (ConfettiBurst* c = confetti.Get())
        Tweens::DelayedCall(showDelay, [c] { c->Play(); }).SetLink(*c);
    // A plain rotation to -360 degrees would end where it began and show no movement;
    // FastBeyond360 makes it a full turn, and restarting from the same orientation hides the seam.
    if (GameObject* r = rays.Get(); r && raySpinSeconds > 0.0f)
        Tweens::LocalRotate(r->GetTransform(), glm::vec3(0.0f, 0.0f, -360.0f), raySpinSeconds, RotateMode::FastBeyond360)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Restart)
            .SetLink(*this);
}

void LevelEndBannerController::ShowFail() {
    GameObject* banner = failBanner.Get();
    if (!banner) return;
    Pop(*banner);
    Transform& t = banner->GetTransform();
    // Starting tilted to one side makes the yoyo swing evenly about upright. By default six swings
    // of 0.12 s run from 0.6 s to 1.32 s; an even number ends back at -6 degrees, so the
    // completion callback levels the banner.
    t.SetLocalRotation(glm::quat(glm::radians(glm::vec3(0.0f, 0.0f, -wobbleDegrees))));
    Tweens::LocalRotate(t, glm::vec3(0.0f, 0.0f, wobbleDegrees), wobbleDuration)
        .SetEase(Ease::InOutSine)
        .SetDelay(showDelay + wobbleDelay)
        .SetLoops(wobbleLoops, LoopType::Yoyo)
        .OnComplete([&t] { t.SetLocalRotation(glm::quat(1, 0, 0, 0)); })
        .SetLink(*this);
}

}  // namespace ec::game
