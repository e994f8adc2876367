/*
 * Runs the pop-up as a loop between bubble and face. RunEmoji opens the bubble if needed, swaps
 * the face when the type differs and shakes both; when the face's bounce ends, its OnClosePopUp
 * signal leads back to ClosePopUp, which shrinks the bubble. currentEmojiType is cleared as soon
 * as closing starts, but currentEmoji is kept, so that the face can still be put away after the
 * shrink or when another request comes first.
 */
#include "game/presentation/EmojiController.h"

#include <nlohmann/json.hpp>
#include "engine/core/Trace.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/presentation/EmojiTypeState.h"

namespace ec::game {

EC_REGISTER_COMPONENT(EmojiController);

namespace {
// Add and Remove both build their callable here, so the one removed matches the one added.
Callable<void()> OnFaceClosedPopUp(EmojiController* c) { return Callable<void()>::Bind<&EmojiController::ClosePopUp>(c); }
}  // namespace

void EmojiController::Read(Fields& f) {
    f("container", container);
    f("shakeParent", shakeParent);
    f("emojis", emojis);
    f("shakeStrength", shakeStrength);
    // Written as a negated test so that NaN fails too; a plain "less than 0" would let it pass.
    if (!(shakeStrength >= 0.0f)) f.Fail("shakeStrength", "should be 0 or more");
}

void EmojiController::InitData() {
    if (GameObject* c = container.Get()) c->GetTransform().SetLocalScale(glm::vec3(0.0f));
    currentEmojiType = EmojiType::None;
    isOpen = false;
    for (const Ref<EmojiTypeState>& face : emojis)
        if (EmojiTypeState* f = face.Get()) {
            f->GetGameObject().SetActive(false);
            f->OnClosePopUp().Add(OnFaceClosedPopUp(this));
        }
}

void EmojiController::OnDestroy() {
    for (const Ref<EmojiTypeState>& face : emojis)
        if (EmojiTypeState* f = face.Get()) f->OnClosePopUp().Remove(OnFaceClosedPopUp(this));
}

EmojiTypeState* EmojiController::FaceFor(EmojiType type) const {
    // Type 1 gives index 0. Type 0 gives -1 and, with three faces, type 4 gives 3; both are
    // refused below.
    const int index = static_cast<int>(type) - 1;
    if (index < 0 || index >= static_cast<int>(emojis.size())) return nullptr;
    return emojis[static_cast<std::size_t>(index)].Get();
}

void EmojiController::RunEmoji(EmojiType type) {
    // No face for None (or for a face the pop-up lacks): nothing to show.
    EmojiTypeState* face = FaceFor(type);
    if (!face) return;
    if (trace::Enabled()) trace::Write("emoji", {{"type", NameOf(type)}});
    // Must come before the type is compared, because a first activation can reset
    // currentEmojiType.
    if (!isOpen) OpenPopUp();
    if (type != currentEmojiType) {
        // Passing false keeps the old face from raising OnClosePopUp, which would close the bubble
        // that is just being used.
        CloseEmoji(false, 0.0f);
        currentEmojiType = type;
        currentEmoji = RefTo(face);
        OpenEmoji();
    }
    ShakeEmoji();
}

void EmojiController::OpenPopUp() {
    // Activating may run this component's first Awake (InitData): it resets
    // the bubble before it is opened here.
    GetGameObject().SetActive(true);
    isOpen = true;
    popUpStateTween.Kill();
    if (GameObject* c = container.Get())
        popUpStateTween = Tweens::Scale(c->GetTransform(), 1.0f, kPopUpDuration).SetEase(Ease::OutExpo, 0.05f);
}

void EmojiController::ClosePopUp() {
    isOpen = false;
    // With the type cleared, a request for the same face during the shrink still counts as a
    // change and goes through OpenEmoji again.
    currentEmojiType = EmojiType::None;
    popUpStateTween.Kill();
    // The face shrinks with the bubble; it is put away once the bubble is gone.
    if (GameObject* c = container.Get())
        popUpStateTween = Tweens::Scale(c->GetTransform(), 0.0f, kPopUpDuration)
                              .SetEase(Ease::InExpo, 0.05f)
                              .SetLink(*this)
                              .OnComplete([this] { CloseEmoji(false, 0.0f); });
}

// The face on show, also one still shrinking away with its bubble.
void EmojiController::CloseEmoji(bool closePopUp, float delay) {
    if (EmojiTypeState* face = currentEmoji.Get()) face->Close(closePopUp, delay);
}

void EmojiController::OpenEmoji() {
    EmojiTypeState* face = currentEmoji.Get();
    if (!face) return;
    // Activate before setting the flag: the face's own Awake clears it, and Shake does nothing
    // while it is false.
    face->GetGameObject().SetActive(true);
    face->SetEmojiIsOpen(true);
    face->Shake();
}

void EmojiController::ShakeEmoji() {
    if (GameObject* s = shakeParent.Get()) {
        // Back to the rest position first, so that an interrupted wobble leaves no offset for the
        // next one to start from.
        s->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        shakeTween.Kill();
        shakeTween = Tweens::ShakePosition(s->GetTransform(), kShakeDuration, shakeStrength, 10, 90.0f, true)
                         .SetEase(Ease::OutExpo, 0.01f);
    }
    if (EmojiTypeState* face = currentEmoji.Get()) face->Shake();
}

}  // namespace ec::game
