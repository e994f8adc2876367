// One emoji pop-up of the Ear location: a bubble that pops open on a
// request, shows one face (index type − 1 of `emojis`: Happy, Sad, Normal)
// with a bounce while the bubble wobbles, and closes by itself when the
// face's bounce ends, 0.4 s after the last request: the face shrinks away
// with the bubble, which is never seen empty. A request for the face already
// shown only restarts the bounce and the wobble; another face replaces the
// shown one at once (also one still shrinking away with its bubble). Each
// request writes an "emoji" trace line.
//
//   {"type": "EmojiController", "container": "Emoji/Container",
//    "shakeParent": "Emoji/Container/Shake",
//    "emojis": ["Emoji/Container/Shake/Happy", "Emoji/Container/Shake/Sad", "Emoji/Container/Shake/Normal"],
//    "shakeStrength": 12}
//
// `shakeStrength` is in the units of the shake parent's parent (canvas units
// for a pop-up on the UI; 0.05 when not given).
//
// The object stays inactive from the scene's start until its first request
// (EmojiManager switches it off) and stays active afterwards; the bubble is
// shown and hidden by `container`'s scale.
//
// Not here: who asks (EmojiManager, on RunEmojiEvent), the faces' bounce (EmojiTypeState).
#pragma once
#include <vector>
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "game/core/GameTypes.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class EmojiTypeState;

class EmojiController : public Component {
    EC_COMPONENT(EmojiController)
public:
    static constexpr float kPopUpDuration = 0.2f;
    static constexpr float kShakeDuration = 0.5f;
    static constexpr float kShakeStrength = 0.05f;

    // Authored.
    Ref<GameObject> container;             // the bubble; scale 1 shown, 0 hidden
    Ref<GameObject> shakeParent;           // wobbled on each request
    std::vector<Ref<EmojiTypeState>> emojis;  // Happy, Sad, Normal
    float shakeStrength = kShakeStrength;

    void RunEmoji(game::EmojiType type);
    void OpenPopUp();
    void ClosePopUp();
    void OpenEmoji();
    void CloseEmoji(bool closePopUp, float delay);
    void ShakeEmoji();

    bool IsOpen() const { return isOpen; }
    game::EmojiType CurrentEmojiType() const { return currentEmojiType; }
    EmojiTypeState* CurrentEmoji() const { return currentEmoji.Get(); }

    void Read(Fields& f) override;
    void Awake() override { InitData(); }
    void OnDestroy() override;

private:
    void InitData();
    EmojiTypeState* FaceFor(game::EmojiType type) const;

    bool isOpen = false;
    Ref<EmojiTypeState> currentEmoji;
    game::EmojiType currentEmojiType = game::EmojiType::None;
    Tween popUpStateTween;
    Tween shakeTween;
};

}  // namespace ec::game
