/*
 * Gathers the emoji pop-ups once at Awake, then relays each RunEmojiEvent to the one at
 * currentEmojiController, which InitData sets to 0. The subscribed flag pairs the registration
 * with its removal in OnDestroy.
 */
#include "game/presentation/EmojiManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "framework/core/PubSubManager.h"
#include "game/presentation/EmojiController.h"

namespace ec::game {
namespace {
using fw::PubSubManager;
using EmojiHandler = fw::ParameterizedAction<RunEmojiEvent>;
}  // namespace

EC_REGISTER_COMPONENT(EmojiManager);

void EmojiManager::Read(Fields& f) { f("emojiContainer", emojiContainer); }

void EmojiManager::InitData() {
    emojiControllersList.clear();
    if (GameObject* c = emojiContainer.Get()) {
        std::vector<EmojiController*> found;
        // Collect before the loop below switches the pop-ups off: the search leaves out inactive
        // ones, so the other order would find none.
        c->GetComponentsInChildren<EmojiController>(found, false);
        for (EmojiController* e : found) emojiControllersList.push_back(RefTo(e));
    }
    currentEmojiController = 0;
    for (const Ref<EmojiController>& e : emojiControllersList)
        if (EmojiController* ctrl = e.Get()) ctrl->GetGameObject().SetActive(false);
    // Registering twice would forward each event twice.
    if (!subscribed) {
        PubSubManager::RegisterListener<RunEmojiEvent>(EmojiHandler::Bind<&EmojiManager::OnRunEmoji>(this));
        subscribed = true;
    }
}

void EmojiManager::OnDestroy() {
    if (subscribed) PubSubManager::UnregisterListener<RunEmojiEvent>(EmojiHandler::Bind<&EmojiManager::OnRunEmoji>(this));
    subscribed = false;
}

void EmojiManager::RunEmojiType(game::EmojiType type) {
    // Also covers an empty list, where index 0 is already out of range and the request is dropped.
    if (currentEmojiController < 0 || currentEmojiController >= static_cast<int>(emojiControllersList.size())) return;
    if (EmojiController* ctrl = emojiControllersList[static_cast<std::size_t>(currentEmojiController)].Get())
        ctrl->RunEmoji(type);
}

}  // namespace ec::game
