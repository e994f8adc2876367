// One face of an emoji pop-up (happy, sad or normal). An opened face bounces
// (a 0.4 s punch of its scale) on each request; when a bounce runs to its end
// the face settles and asks its pop-up to close (it shrinks away with the
// bubble). A new request inside the bounce restarts it, so the pop-up stays
// open while requests keep coming. Replaced by another face, it vanishes at
// once.
//
//   {"type": "EmojiTypeState"}
//
// The face knows no pop-up: the pop-up that lists it among its `emojis`
// listens to OnClosePopUp.
//
// Not here: choosing the face (EmojiController), the face's look (its images).
#pragma once
#include "engine/core/Multicast.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace ec::game {

class EmojiTypeState : public Component {
    EC_COMPONENT(EmojiTypeState)
public:
    static constexpr float kBounce = 0.4f;
    static constexpr float kBounceDuration = 0.4f;

    // Raised when the face closes with its bubble (Close with closePopUp).
    Multicast<>& OnClosePopUp() { return onClosePopUp; }

    void Open();
    void Shake();
    // Hides the face at once; `delay` has no effect (kept for callers' symmetry).
    void Close(bool closePopUp, float delay);

    bool EmojiIsOpen() const { return emojiIsOpen; }
    void SetEmojiIsOpen(bool value) { emojiIsOpen = value; }
    bool IsBouncing() const { return emojiTween.IsActive(); }

    void Awake() override { InitData(); }

private:
    void InitData();

    Multicast<> onClosePopUp;
    bool emojiIsOpen = false;
    Tween emojiTween;
};

}  // namespace ec::game
