// An effect whose pitch rises with each play and sinks back over time (a
// combo sound): every PlayEffect plays at the current pitch, then raises it by
// `pitchIncrementStep`; each frame it sinks by `pitchDecrementSpeed` per
// second of game time; it stays within minPitch..maxPitch. Muted, the effect
// is silent but the pitch still rises.
// Authored fields: "audioSource" (object path of an AudioSource), "audioClip"
// (resource path), "volume", "startPitch", "minPitch", "maxPitch",
// "pitchIncrementStep", "pitchDecrementSpeed".
// Idle in this game: no scene places it (docs/architecture.md, "Idle in this game").
#pragma once
#include <memory>
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace ec {
class AudioClip;
class AudioSource;
}  // namespace ec

namespace ec::fw {

class CustomAudioPitchController : public Component {
    EC_COMPONENT(CustomAudioPitchController)
public:
    void Read(Fields& f) override;
    void Start() override { SetCurrentPitch(startPitch); }
    void Update() override;

    void PlayEffect();
    float CurrentPitch() const { return currentPitch; }
    // Clamped to minPitch..maxPitch.
    void SetCurrentPitch(float value);

    Ref<AudioSource> audioSource;
    std::shared_ptr<AudioClip> audioClip;
    float volume = 1.0f;
    float startPitch = 1.0f;
    float minPitch = 1.0f;
    float maxPitch = 1.0f;
    float pitchIncrementStep = 0.0f;
    float pitchDecrementSpeed = 0.0f;

private:
    float currentPitch = 1.0f;
};

}  // namespace ec::fw
