// The sound on/off toggle, beside the vibration toggle. Its button mutes or
// unmutes the sound service (AudioManager, saved as "TMP_M"); the sound-off
// icons are shown exactly while the sound is muted, in every toggle there is,
// whoever changes the setting (each toggle follows
// AudioManager::OnAudioStateChange from its creation on).
//
//   {"type": "SoundToggleController", "soundButton": "Room Location Screen/Sound Toggle",
//    "turnedOffSoundIcons": ["Room Location Screen/Sound Toggle/Off"]}
#pragma once
#include <vector>
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class SoundToggleController : public Component {
    EC_COMPONENT(SoundToggleController)
public:
    void Read(Fields& f) override;
    void Awake() override { InitData(); }
    void OnDestroy() override;

    void HandleAudioStateChange();
    void OnToggleSoundButtonClick();

private:
    void InitData();

    std::vector<Ref<GameObject>> turnedOffSoundIcons;
    Ref<Button> soundButton;
};

}  // namespace ec::game
