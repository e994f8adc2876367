/*
 * Runs one unlock in the Room: opening switches the object on, starts the ray animation, picks the
 * icon and then advances InstrumentsManager. Two tween handles carry the animation from OpenPopUp
 * to ClosePopUp, which kills them. A press on Next is only passed on through onNext, so the pop-up
 * stays open until its owner calls ClosePopUp.
 */
#include "game/presentation/UnlockInstrumentPopUp.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/presentation/PlayButtonAnimations.h"
#include "game/progression/InstrumentsManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(UnlockInstrumentPopUp);

namespace {
// Add and Remove both build their callable here, so the removal names the same method and object
// as the subscription.
Callable<void()> OnNextClick(UnlockInstrumentPopUp* p) { return Callable<void()>::Bind<&UnlockInstrumentPopUp::OnNextButtonClick>(p); }
}  // namespace

void UnlockInstrumentPopUp::Read(Fields& f) {
    f("nextButton", nextButton);
    f("playButtonAnimations", playButtonAnimations);
    f("rayImageTransform", rayImageTransform);
    f("instrumentTypesList", instrumentTypesList);
}

void UnlockInstrumentPopUp::InitData() {
    if (Button* b = nextButton.Get()) b->OnClick().Add(OnNextClick(this));
    if (GameObject* rays = rayImageTransform.Get()) rays->GetTransform().SetLocalScale(glm::vec3(0.0f));
    for (auto& icon : instrumentTypesList)
        if (icon) icon->GetGameObject().SetActive(false);
}

void UnlockInstrumentPopUp::OnDestroy() {
    if (Button* b = nextButton.Get()) b->OnClick().Remove(OnNextClick(this));
}

void UnlockInstrumentPopUp::OpenPopUp() {
    // Must come first: the first activation runs InitData, which zeroes the rays and hides the
    // icons, and would undo the steps below if it ran after them.
    GetGameObject().SetActive(true);
    if (GameObject* rays = rayImageTransform.Get()) {
        Transform& t = rays->GetTransform();
        rayScaleTween = Tweens::Scale(t, 1.0f, kRayPopDuration)
                            .SetEase(Ease::OutBounce)
                            .SetDelay(kRayPopDelay)
                            .SetLink(*this)
                            .OnComplete([this] {
                                // Runs about 0.7 s after opening (0.2 delay plus 0.5 pop). The
                                // pulse goes between 1 and 0.9 without end, and takes over the
                                // same handle so that ClosePopUp can stop it.
                                if (GameObject* r = rayImageTransform.Get())
                                    rayScaleTween = Tweens::Scale(r->GetTransform(), kRayPulseScale, kRayPulseDuration)
                                                        .SetEase(Ease::InBounce, 0.05f)
                                                        .SetLoops(-1, LoopType::Yoyo);
                            });
        // Each loop adds another 90 degrees in 10 s, so a full turn takes 40 s; linear easing
        // keeps the speed even where loops join.
        rayTurnTween = Tweens::Rotate(t, {0.0f, 0.0f, 90.0f}, kRayTurnDuration, RotateMode::FastBeyond360)
                           .SetEase(Ease::Linear)
                           .SetLoops(-1, LoopType::Incremental);
    }
    // The icon of the instrument due, read before the unlock moves it on.
    const game::InstrumentType unlocking = InstrumentsManager::NextToOpenInstrumentType();
    for (auto& icon : instrumentTypesList)
        if (icon) icon->GetGameObject().SetActive(icon->Type() == unlocking);
    // Each call of OpenPopUp advances the progress by one instrument, whether or not Next is ever
    // pressed.
    InstrumentsManager::OpenNextInstrument();
    if (PlayButtonAnimations* p = playButtonAnimations.Get()) p->OpenPanel();
}

void UnlockInstrumentPopUp::ClosePopUp() {
    if (PlayButtonAnimations* p = playButtonAnimations.Get()) p->ClosePanel();
    rayScaleTween.Kill();
    rayTurnTween.Kill();
    GetGameObject().SetActive(false);
}

void UnlockInstrumentPopUp::OnNextButtonClick() { onNext(); }

}  // namespace ec::game
