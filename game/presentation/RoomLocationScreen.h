// The Room location's screen panel: owns the Play button and opens the
// Room's elements. They open on CameraStartAnimationDoneEvent when the Room
// opens fresh, or on OpenRoomScreenElementsEvent when it reopens after a
// level: the instrument-progress panel while instruments remain to unlock
// (it opens the Play button itself), otherwise the Play button directly. Play
// calls in a new patient (SpawnCharacterEvent) after a completed level and
// goes straight back to the ear (FocusOnEarEvent) after a failed one. It also
// sequences the unlock pop-up: progress panel at 100 -> pop-up -> Next ->
// Play button and the panel for the following instrument. On
// FocusOnEarEvent the whole screen (toggles included) hides at once, before
// the camera swings onto the ear.
//
//   {"type": "RoomLocationScreen", "screenType": "RoomLocation",
//    "playButtonPanel": "Room Location Screen/Play Button",
//    "instrumentBarPanel": "Room Location Screen/Instrument Panel",
//    "unlockInstrumentPanel": "Room Location Screen/Unlock Pop Up",
//    "playButton": "Room Location Screen/Play Button"}
//
// Not here: the level caption (AllLocationsScreen), the panels' animations.
#pragma once
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "framework/flow/ScreenPanel.h"

namespace ec::game {

class PlayButtonAnimations;
class InstrumentPanelController;
class UnlockInstrumentPopUp;

class RoomLocationScreen : public fw::ScreenPanel {
    EC_COMPONENT(RoomLocationScreen)
public:
    void Read(Fields& f) override;
    void OnDestroy() override;

    void CameraStartAnimationDone();
    void OpenScreenElement();
    void OnPlayButtonClick();
    void HideForZoom();
    void OpenPlayButton();
    void OpenUnlockInstrumentPanel();
    void CloseUnlockInstrumentPanel();

    PlayButtonAnimations* PlayButtonPanel() const { return playButtonPanel.Get(); }
    InstrumentPanelController* InstrumentBarPanel() const { return instrumentBarPanel.Get(); }
    UnlockInstrumentPopUp* UnlockInstrumentPanel() const { return unlockInstrumentPanel.Get(); }
    Button* PlayButton() const { return playButton.Get(); }

protected:
    void InitData() override;
    void ResetData() override;

private:
    Ref<PlayButtonAnimations> playButtonPanel;
    Ref<InstrumentPanelController> instrumentBarPanel;
    Ref<UnlockInstrumentPopUp> unlockInstrumentPanel;
    Ref<Button> playButton;
};

}  // namespace ec::game
