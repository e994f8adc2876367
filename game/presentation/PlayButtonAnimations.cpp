/*
 * Runs a button through pop-in, endless pulse and shrink, with all three tweens acting on the same
 * transform's scale. The pop-in starts the pulse from its completion callback, and the shrink
 * switches the object off from its own. OpenPanel and ClosePanel are guarded by isOpen, while a
 * click goes straight to StopAnimations and leaves that flag alone.
 */
#include "game/presentation/PlayButtonAnimations.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace ec::game {

EC_REGISTER_COMPONENT(PlayButtonAnimations);

namespace {
// Add and Remove both build their callable here, so they name the same object and method.
Callable<void()> OnClick(PlayButtonAnimations* p) { return Callable<void()>::Bind<&PlayButtonAnimations::StopAnimations>(p); }
}  // namespace

void PlayButtonAnimations::Read(Fields& f) {
    f("initScale", initScale);
    f("ease", ease);
    f("overshoot", overshoot);
    f("button", button);
}

void PlayButtonAnimations::InitData() {
    GetTransform().SetLocalScale(glm::vec3(initScale));
    if (Button* b = button.Get()) {
        b->SetInteractable(false);
        b->OnClick().Add(OnClick(this));
    }
    tween.Kill();
    isOpen = false;
}

void PlayButtonAnimations::OnDestroy() {
    if (Button* b = button.Get()) b->OnClick().Remove(OnClick(this));
}

void PlayButtonAnimations::OpenPanel() {
    if (isOpen) return;
    GetGameObject().SetActive(true);
    isOpen = true;
    PlayAnimation();
}

void PlayButtonAnimations::ClosePanel() {
    if (!isOpen) return;
    isOpen = false;
    StopAnimations();
}

void PlayButtonAnimations::PlayAnimation() {
    tween.Kill();
    shrinkTween.Kill();  // a shrink still waiting would hide the button just opened
    // The pulse and clickability wait for the completion callback, so pop-in and pulse do not
    // write the scale at the same time.
    popInTween = Tweens::Scale(GetTransform(), 1.0f, kPopInDuration).SetLink(*this).OnComplete([this] {
        tween = Tweens::Scale(GetTransform(), kPulseScale, kPulseDuration).SetEase(ease, overshoot).SetLoops(-1, LoopType::Yoyo);
        if (Button* b = button.Get()) b->SetInteractable(true);
    });
}

void PlayButtonAnimations::StopAnimations() {
    // Clicks are refused before the shrink is queued: the button stays visible through the 0.5 s
    // delay and 0.3 s shrink, 0.8 s in all.
    if (Button* b = button.Get()) b->SetInteractable(false);
    popInTween.Kill();
    tween.Kill();
    shrinkTween = Tweens::Scale(GetTransform(), 0.0f, kShrinkDuration)
        .SetDelay(kShrinkDelay)
        .SetEase(Ease::InFlash)
        .SetLink(*this)
        .OnComplete([this] { GetGameObject().SetActive(false); });
}

}  // namespace ec::game
