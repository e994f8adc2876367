// The pop-in and pulse of an animated button (the Room's Play button, the
// unlock pop-up's Next button). Closed at creation: scale `initScale`, not
// interactable. OpenPanel shows the object and pops it to scale 1 (0.3 s);
// from then on it pulses to 1.1 and back (0.5 s, `ease`/`overshoot`) and the
// button takes clicks. A click (or ClosePanel) makes it unclickable at once
// and shrinks it away after 0.5 s (0.3 s, InFlash), then hides it. After a
// click OpenPanel does nothing until ClosePanel has run.
//
//   {"type": "PlayButtonAnimations", "initScale": 0, "ease": "InOutSine", "button": "Play Button"}
//
// Showing the object for the first time is its creation: OpenPanel shows it
// before it counts as open, so that the creation-time reset cannot undo the
// opening. A close during the pop-in stops the pop-in, so a closing button
// never becomes clickable; an opening stops a shrink still under way.
#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

namespace ec::game {

class PlayButtonAnimations : public Component {
    EC_COMPONENT(PlayButtonAnimations)
public:
    static constexpr float kPopInDuration = 0.3f;
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseDuration = 0.5f;
    static constexpr float kShrinkDelay = 0.5f;
    static constexpr float kShrinkDuration = 0.3f;

    void Read(Fields& f) override;
    void Awake() override { InitData(); }
    void OnDestroy() override;

    void OpenPanel();
    void ClosePanel();
    void PlayAnimation();
    void StopAnimations();

    bool IsOpen() const { return isOpen; }
    Button* GetButton() const { return button.Get(); }
    Tween PulseTween() const { return tween; }

private:
    void InitData();

    float initScale = 0.0f;
    Ease ease = Ease::InOutSine;
    float overshoot = kDefaultOvershoot;
    Ref<Button> button;
    bool isOpen = false;
    Tween tween;
    Tween popInTween;
    Tween shrinkTween;
};

}  // namespace ec::game
