/*
 * Connects the shared RunEmoji action to the pop-ups of one scene. Creation collects the
 * controllers, switches them off and subscribes; a raised action then passes through RunEmojiType
 * to the controller at currentEmojiController. Destruction takes the handler off again.
 */
#include "game/presentation/EmojiManager.h"

#include "engine/core/RunState.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "game/presentation/EmojiController.h"

namespace ec::game {
namespace {
struct EmojiManagerStatics {
    Multicast<fw::EmojiType> runEmoji;
};
using EmojiHandler = Callable<void(fw::EmojiType)>;
}  // namespace

EC_REGISTER_COMPONENT(EmojiManager);

Multicast<fw::EmojiType>& EmojiManager::RunEmoji() { return RunState::Get<EmojiManagerStatics>().runEmoji; }

void EmojiManager::Read(Fields& f) { f("emojiContainer", emojiContainer); }

void EmojiManager::InitData() {
    emojiControllersList.clear();
    if (GameObject* c = emojiContainer.Get()) {
        std::vector<EmojiController*> found;
        c->GetComponentsInChildren<EmojiController>(found, false);
        for (EmojiController* e : found) emojiControllersList.push_back(RefTo(e));
    }
    currentEmojiController = 0;
    // Switching off has to follow the search above, which passes over inactive objects.
    for (const Ref<EmojiController>& e : emojiControllersList)
        if (EmojiController* ctrl = e.Get()) ctrl->GetGameObject().SetActive(false);
    // The flag keeps a repeated InitData from adding a second handler, which would run each
    // request twice.
    if (!subscribed) {
        RunEmoji().Add(EmojiHandler::Bind<&EmojiManager::RunEmojiType>(this));
        subscribed = true;
    }
}

void EmojiManager::OnDestroy() {
    // Bound to the same method and object as in InitData, so that it matches the handler added
    // there.
    if (subscribed) RunEmoji().Remove(EmojiHandler::Bind<&EmojiManager::RunEmojiType>(this));
    subscribed = false;
}

void EmojiManager::RunEmojiType(fw::EmojiType type) {
    // An empty list ends here too: index 0 is not below size 0.
    if (currentEmojiController < 0 || currentEmojiController >= static_cast<int>(emojiControllersList.size())) return;
    if (EmojiController* ctrl = emojiControllersList[static_cast<std::size_t>(currentEmojiController)].Get())
        ctrl->RunEmoji(type);
}

}  // namespace ec::game
