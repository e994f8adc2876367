// The screen panel shown in both locations: the level caption, "Level "
// followed by the number the player sees (EarLevelManager::UILevelIndex).
// Hidden from creation (scale 0); it pops in (0.5 s, OutBack, after 0.2 s)
// when the Room's screen elements open (CameraStartAnimationDoneEvent on a
// fresh Room, OpenRoomScreenElementsEvent after a level) and when the Ear
// location's uncovering fade completes. Each request sets the text again.
// It hides on FocusOnEarEvent, before the Room's camera swings onto the ear.
//
//   {"type": "AllLocationsScreen", "screenType": "AllLocation",
//    "levelInfoPanel": "All Locations Screen/Level Info Panel",
//    "levelText": "All Locations Screen/Level Info Panel/Level Text"}
//
// Not here: the Room's own screen elements (RoomLocationScreen).
#pragma once
#include <string_view>
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "framework/core/SharedTypes.h"
#include "framework/flow/ScreenPanel.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class AllLocationsScreen : public fw::ScreenPanel {
    EC_COMPONENT(AllLocationsScreen)
public:
    static constexpr std::string_view Level = "Level ";

    void Read(Fields& f) override;
    void OnDestroy() override;

    void FadeDone(fw::FadeType fadeType);
    void CameraStartAnimationDone();
    void ActivateLevelInfoPanel();
    void HideForZoom();

    GameObject* LevelInfoPanel() const { return levelInfoPanel.Get(); }
    Text* LevelText() const { return levelText.Get(); }

protected:
    void InitData() override;

private:
    Ref<GameObject> levelInfoPanel;
    Ref<Text> levelText;
};

}  // namespace ec::game
