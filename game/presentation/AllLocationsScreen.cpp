/*
 * Shows, refreshes and hides the level caption as the game moves between locations. Two events and
 * the end of a fade lead to ActivateLevelInfoPanel, which writes the text and scales the panel up;
 * FadeDone and CameraStartAnimationDone first check whether the moment is theirs. The panel is
 * hidden in two ways: by scale 0 at creation, which the tween undoes, and by deactivation in
 * HideForZoom, which nothing in this class undoes.
 */
#include "game/presentation/AllLocationsScreen.h"

#include <string>
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/core/PubSubManager.h"
#include "framework/flow/FadeGameManager.h"
#include "framework/flow/SceneLocationManager.h"
#include "game/core/events/RoomEvents.h"
#include "game/progression/EarLevelManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(AllLocationsScreen);

using fw::NonParameterizedAction;
using fw::PubSubManager;

namespace {
// Registration and removal both build their callback through these helpers, so the two calls name
// the same method and object.
NonParameterizedAction OnCameraDone(AllLocationsScreen* s) {
    return NonParameterizedAction::Bind<&AllLocationsScreen::CameraStartAnimationDone>(s);
}
NonParameterizedAction OnOpenElements(AllLocationsScreen* s) {
    return NonParameterizedAction::Bind<&AllLocationsScreen::ActivateLevelInfoPanel>(s);
}
NonParameterizedAction OnFocusOnEar(AllLocationsScreen* s) {
    return NonParameterizedAction::Bind<&AllLocationsScreen::HideForZoom>(s);
}
Callable<void(fw::FadeType)> OnFade(AllLocationsScreen* s) {
    return Callable<void(fw::FadeType)>::Bind<&AllLocationsScreen::FadeDone>(s);
}
}  // namespace

void AllLocationsScreen::Read(Fields& f) {
    ScreenPanel::Read(f);
    f("levelInfoPanel", levelInfoPanel);
    f("levelText", levelText);
}

void AllLocationsScreen::InitData() {
    PubSubManager::RegisterListener<game::CameraStartAnimationDoneEvent>(OnCameraDone(this));
    PubSubManager::RegisterListener<game::OpenRoomScreenElementsEvent>(OnOpenElements(this));
    PubSubManager::RegisterListener<game::FocusOnEarEvent>(OnFocusOnEar(this));
    fw::FadeGameManager::OnFadeComplete().Add(OnFade(this));
    // Scale 0 leaves the object active, so the pop-in tween alone is enough to show it.
    if (GameObject* panel = levelInfoPanel.Get()) panel->GetTransform().SetLocalScale(glm::vec3(0.0f));
}

void AllLocationsScreen::OnDestroy() {
    PubSubManager::UnregisterListener<game::CameraStartAnimationDoneEvent>(OnCameraDone(this));
    PubSubManager::UnregisterListener<game::OpenRoomScreenElementsEvent>(OnOpenElements(this));
    PubSubManager::UnregisterListener<game::FocusOnEarEvent>(OnFocusOnEar(this));
    fw::FadeGameManager::OnFadeComplete().Remove(OnFade(this));
}

void AllLocationsScreen::FadeDone(fw::FadeType fadeType) {
    // The fade callback receives the fade's type, and covering fades are ignored here. In the Room
    // the caption waits for the Room's own events instead.
    if (fadeType == fw::FadeType::FadeOut && fw::SceneLocationManager::GetSceneLocationType() == fw::SceneLocationType::Ear)
        ActivateLevelInfoPanel();
}

void AllLocationsScreen::CameraStartAnimationDone() {
    // After a level the caption is left to OpenRoomScreenElementsEvent, so the end of the camera's
    // opening move must not show it early.
    if (!EarLevelManager::BackFromGameLevel()) ActivateLevelInfoPanel();
}

void AllLocationsScreen::HideForZoom() {
    // Deactivating hides the caption even if a pop-in tween is still changing its scale.
    if (GameObject* panel = levelInfoPanel.Get()) panel->SetActive(false);
}

void AllLocationsScreen::ActivateLevelInfoPanel() {
    // The string_view is turned into a std::string so the number can be appended: index 3 gives
    // "Level 3". Text and panel are checked separately, so one left unset does not stop the other.
    if (Text* text = levelText.Get()) text->SetText(std::string(Level) + std::to_string(EarLevelManager::UILevelIndex()));
    if (GameObject* panel = levelInfoPanel.Get())
        Tweens::Scale(panel->GetTransform(), 1.0f, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f);
}

}  // namespace ec::game
