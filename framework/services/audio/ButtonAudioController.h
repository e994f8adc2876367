// Plays a click sound through the sound service when the button on the same
// object is clicked. Authored field: "sfx" (resource path of the sound).
#pragma once
#include <memory>
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace ec {
class AudioClip;
class Button;
}  // namespace ec

namespace ec::fw {

class ButtonAudioController : public Component {
    EC_COMPONENT(ButtonAudioController)
public:
    void Read(Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

    void SetAudioClip(std::shared_ptr<AudioClip> audioClip) { sfx = std::move(audioClip); }
    void PlaySfx();
    const std::shared_ptr<AudioClip>& Sfx() const { return sfx; }

private:
    std::shared_ptr<AudioClip> sfx;
    Ref<Button> thisButton;
};

}  // namespace ec::fw
