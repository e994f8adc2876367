/*
 * Ties a button's click to a sound: Read loads the authored clip, Awake subscribes PlaySfx, and
 * OnDestroy takes it off again. Without a button on the object nothing is subscribed.
 */
#include "framework/services/audio/ButtonAudioController.h"

#include "engine/audio/AudioClip.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/services/audio/AudioManager.h"

namespace ec::fw {

EC_REGISTER_COMPONENT(ButtonAudioController);

namespace {
using Action = Callable<void()>;
}

void ButtonAudioController::Read(Fields& f) {
    std::string path;
    f("sfx", path);
    if (!path.empty()) sfx = AudioClip::Load(path);
}

void ButtonAudioController::Awake() {
    thisButton = RefTo(GetGameObject().GetComponent<Button>());
    if (Button* b = thisButton.Get()) b->OnClick().Add(Action::Bind<&ButtonAudioController::PlaySfx>(this));
}

void ButtonAudioController::OnDestroy() {
    // Binds the same method and object as Awake, so that Remove can match the handler; left in, it
    // would call into a destroyed component.
    if (Button* b = thisButton.Get()) b->OnClick().Remove(Action::Bind<&ButtonAudioController::PlaySfx>(this));
}

void ButtonAudioController::PlaySfx() { AudioManager::PlaySfx(sfx, 1.0f); }

}  // namespace ec::fw
