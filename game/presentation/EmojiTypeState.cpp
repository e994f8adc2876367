/*
 * Bounces one face by its scale and reports the end of an undisturbed bounce through onClosePopUp.
 * Shake needs emojiIsOpen set first, by Open or SetEmojiIsOpen.
 */
#include "game/presentation/EmojiTypeState.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace ec::game {

EC_REGISTER_COMPONENT(EmojiTypeState);

void EmojiTypeState::InitData() {
    GetTransform().SetLocalScale(glm::vec3(1.0f));
    emojiIsOpen = false;
}

void EmojiTypeState::Open() {
    emojiIsOpen = true;
    Shake();
}

void EmojiTypeState::Shake() {
    if (!emojiIsOpen) return;
    emojiTween.Kill();
    // The punch starts from the scale it finds, so a bounce cut short must be put back to 1 first.
    GetTransform().SetLocalScale(glm::vec3(1.0f));
    emojiTween = Tweens::PunchScale(GetTransform(), glm::vec3(kBounce), kBounceDuration, 10, 1.0f)
                     .SetEase(Ease::OutExpo)
                     .SetLink(*this)
                     .OnComplete([this] { Close(true, 0.0f); });
}

void EmojiTypeState::Close(bool closePopUp, float) {
    emojiTween.Kill();
    // Closing the bubble: the face stays, at rest, and shrinks away with it.
    GetTransform().SetLocalScale(glm::vec3(closePopUp ? 1.0f : 0.0f));
    if (closePopUp) onClosePopUp();
}

}  // namespace ec::game
