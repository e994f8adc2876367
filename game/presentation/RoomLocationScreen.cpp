/*
 * Connects the Room's widgets, which do not know each other, and decides which one comes next.
 * OpenScreenElement starts either the progress panel or the Play button; the panel then calls back
 * for Play or for the unlock pop-up, and the pop-up's Next button leads back to Play and the
 * panel. A click on Play leaves through a published event. InitData makes the connections and
 * OnDestroy undoes each of them.
 */
#include "game/presentation/RoomLocationScreen.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "framework/core/PubSubManager.h"
#include "game/core/events/RoomEvents.h"
#include "game/presentation/InstrumentPanelController.h"
#include "game/presentation/PlayButtonAnimations.h"
#include "game/presentation/UnlockInstrumentPopUp.h"
#include "game/progression/EarLevelManager.h"
#include "game/progression/InstrumentsManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(RoomLocationScreen);

using fw::NonParameterizedAction;
using fw::PubSubManager;

namespace {
NonParameterizedAction OnCameraDone(RoomLocationScreen* s) {
    return NonParameterizedAction::Bind<&RoomLocationScreen::CameraStartAnimationDone>(s);
}
NonParameterizedAction OnOpenElements(RoomLocationScreen* s) {
    return NonParameterizedAction::Bind<&RoomLocationScreen::OpenScreenElement>(s);
}
NonParameterizedAction OnFocusOnEar(RoomLocationScreen* s) {
    return NonParameterizedAction::Bind<&RoomLocationScreen::HideForZoom>(s);
}
// Each call builds a new callable, so Remove in OnDestroy finds the one added in InitData only by
// equal target and method.
Callable<void()> OnPlay(RoomLocationScreen* s) { return Callable<void()>::Bind<&RoomLocationScreen::OnPlayButtonClick>(s); }
Callable<void()> OnPlayDue(RoomLocationScreen* s) { return Callable<void()>::Bind<&RoomLocationScreen::OpenPlayButton>(s); }
Callable<void()> OnUnlockDue(RoomLocationScreen* s) {
    return Callable<void()>::Bind<&RoomLocationScreen::OpenUnlockInstrumentPanel>(s);
}
Callable<void()> OnUnlockNext(RoomLocationScreen* s) {
    return Callable<void()>::Bind<&RoomLocationScreen::CloseUnlockInstrumentPanel>(s);
}
}  // namespace

void RoomLocationScreen::Read(Fields& f) {
    ScreenPanel::Read(f);
    f("playButtonPanel", playButtonPanel);
    f("instrumentBarPanel", instrumentBarPanel);
    f("unlockInstrumentPanel", unlockInstrumentPanel);
    f("playButton", playButton);
}

void RoomLocationScreen::InitData() {
    if (Button* b = playButton.Get()) b->OnClick().Add(OnPlay(this));
    if (InstrumentPanelController* p = instrumentBarPanel.Get()) {
        p->OnPlayDue().Add(OnPlayDue(this));
        p->OnUnlockDue().Add(OnUnlockDue(this));
    }
    if (UnlockInstrumentPopUp* u = unlockInstrumentPanel.Get()) u->OnNext().Add(OnUnlockNext(this));
    PubSubManager::RegisterListener<game::CameraStartAnimationDoneEvent>(OnCameraDone(this));
    PubSubManager::RegisterListener<game::OpenRoomScreenElementsEvent>(OnOpenElements(this));
    PubSubManager::RegisterListener<game::FocusOnEarEvent>(OnFocusOnEar(this));
}

// Switches off the whole object; PlayButtonAnimations::OpenPanel is what shows it again.
void RoomLocationScreen::ResetData() {
    if (PlayButtonAnimations* p = playButtonPanel.Get()) p->GetGameObject().SetActive(false);
}

// The listeners are bound to this object's address and registered with a static hub, so an entry
// left behind would outlive the screen.
void RoomLocationScreen::OnDestroy() {
    PubSubManager::UnregisterListener<game::CameraStartAnimationDoneEvent>(OnCameraDone(this));
    PubSubManager::UnregisterListener<game::OpenRoomScreenElementsEvent>(OnOpenElements(this));
    PubSubManager::UnregisterListener<game::FocusOnEarEvent>(OnFocusOnEar(this));
    if (Button* b = playButton.Get()) b->OnClick().Remove(OnPlay(this));
    if (InstrumentPanelController* p = instrumentBarPanel.Get()) {
        p->OnPlayDue().Remove(OnPlayDue(this));
        p->OnUnlockDue().Remove(OnUnlockDue(this));
    }
    if (UnlockInstrumentPopUp* u = unlockInstrumentPanel.Get()) u->OnNext().Remove(OnUnlockNext(this));
}

void RoomLocationScreen::CameraStartAnimationDone() {
    // When returning from a level, the camera event opens nothing here; the elements then wait for
    // OpenRoomScreenElementsEvent, whose handler has no such condition.
    if (!EarLevelManager::BackFromGameLevel()) OpenScreenElement();
}

void RoomLocationScreen::OpenScreenElement() {
    // While instruments remain, Play is not opened directly: below 100 percent the panel asks for
    // it through OnPlayDue, and from 100 it asks for the pop-up. With all of them open the panel
    // would return without calling back, hence the direct call in the other branch.
    if (!InstrumentsManager::AllInstrumentOpen()) {
        if (InstrumentPanelController* p = instrumentBarPanel.Get()) p->OpenInstrumentPanel();
    } else {
        OpenPlayButton();
    }
}

void RoomLocationScreen::OnPlayButtonClick() {
    // The focus event also comes back to this screen, where HideForZoom takes the whole screen
    // down.
    if (EarLevelManager::LevelDone()) PubSubManager::Publish(game::SpawnCharacterEvent{});
    else PubSubManager::Publish(game::FocusOnEarEvent{});
}

// The camera swings onto the ear from the next frame on: nothing of the
// Room's screen may hang over the close-up.
void RoomLocationScreen::HideForZoom() { DeactivateScreen(); }

void RoomLocationScreen::OpenPlayButton() {
    if (PlayButtonAnimations* p = playButtonPanel.Get()) p->OpenPanel();
}

// The pop-up opens without waiting for the panel's shrink to finish, so the two overlap briefly.
void RoomLocationScreen::OpenUnlockInstrumentPanel() {
    if (InstrumentPanelController* p = instrumentBarPanel.Get()) p->ClosePanel();
    if (UnlockInstrumentPopUp* u = unlockInstrumentPanel.Get()) u->OpenPopUp();
}

// Play is opened directly because after the last unlock OpenInstrumentPanel returns early and
// would never ask for it. If instruments remain, the panel starts again with the next one's
// progress, and its OnPlayDue or OnUnlockDue follows as usual. Should the earlier shrink still be
// running, OpenPanel takes over from it.
void RoomLocationScreen::CloseUnlockInstrumentPanel() {
    OpenPlayButton();
    if (InstrumentPanelController* p = instrumentBarPanel.Get()) p->OpenInstrumentPanel();
    if (UnlockInstrumentPopUp* u = unlockInstrumentPanel.Get()) u->ClosePopUp();
}

}  // namespace ec::game
