// The patient's emoji reactions in the Ear location. The ear elements publish
// RunEmojiEvent (an EmojiType) when the patient should react; the Ear scene's
// EmojiManager component listens from its creation until it is destroyed, and
// forwards each request to the first emoji pop-up found under its container.
//
//   {"type": "EmojiManager", "emojiContainer": "Emoji Container"}
//
// At creation it collects the active EmojiControllers under `emojiContainer`
// (the container included), in hierarchy order, and switches each one's
// object off until its first request. Only the first one ever reacts.
//
// Not here: the pop-up's animation (EmojiController, EmojiTypeState).
#pragma once
#include <vector>
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameTypes.h"
#include "game/ear/levels/RunEmojiEvent.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class EmojiController;

class EmojiManager : public Component {
    EC_COMPONENT(EmojiManager)
public:
    Ref<GameObject> emojiContainer;  // authored

    void RunEmojiType(game::EmojiType type);

    const std::vector<Ref<EmojiController>>& EmojiControllersList() const { return emojiControllersList; }
    int CurrentEmojiController() const { return currentEmojiController; }

    void Read(Fields& f) override;
    void Awake() override { InitData(); }
    void OnDestroy() override;

private:
    void InitData();
    void OnRunEmoji(RunEmojiEvent e) { RunEmojiType(e.EmojiType); }

    std::vector<Ref<EmojiController>> emojiControllersList;
    int currentEmojiController = 0;
    bool subscribed = false;
};

}  // namespace ec::game
