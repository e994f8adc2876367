// The Room's unlock pop-up: the icon of the instrument being unlocked in
// front of rotating, pulsing rays, and a Next button. Opening it is what
// unlocks the instrument (InstrumentsManager::OpenNextInstrument), after the
// icon has been chosen from the instrument due. Next raises OnNext, on which
// the Room screen closes it, opens the Play button and brings back the
// progress panel; the pop-up knows no screen.
//
//   {"type": "UnlockInstrumentPopUp", "nextButton": "Room Location Screen/Unlock Pop Up/Next Button",
//    "playButtonAnimations": "Room Location Screen/Unlock Pop Up/Next Button",
//    "rayImageTransform": "Room Location Screen/Unlock Pop Up/Rays",
//    "instrumentTypesList": [".../Icons/Brush", ...]}
//
// The pop-up's object is authored inactive: it is created (and set up) when
// it first opens. The rays' endless tweens end when it closes.
#pragma once
#include <vector>
#include "engine/core/Multicast.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/presentation/UIInstrumentType.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class PlayButtonAnimations;

class UnlockInstrumentPopUp : public Component {
    EC_COMPONENT(UnlockInstrumentPopUp)
public:
    static constexpr float kRayPopDuration = 0.5f;
    static constexpr float kRayPopDelay = 0.2f;
    static constexpr float kRayPulseScale = 1.0f + 1.0f * -0.1f;
    static constexpr float kRayPulseDuration = 1.0f;
    static constexpr float kRayTurnDuration = 10.0f;

    void Read(Fields& f) override;
    void Awake() override { InitData(); }
    void OnDestroy() override;

    void OpenPopUp();
    void ClosePopUp();
    void OnNextButtonClick();

    // The Next button was pressed.
    Multicast<>& OnNext() { return onNext; }

    Button* NextButton() const { return nextButton.Get(); }
    GameObject* RayImage() const { return rayImageTransform.Get(); }

private:
    void InitData();

    Ref<Button> nextButton;
    Ref<PlayButtonAnimations> playButtonAnimations;
    Ref<GameObject> rayImageTransform;
    Multicast<> onNext;
    std::vector<Ref<UIInstrumentType>> instrumentTypesList;
    Tween rayScaleTween;
    Tween rayTurnTween;
};

}  // namespace ec::game
