// The objects of the scene on show that the bots' eyes look at, found once
// when the scene changes: which location it is; in the Ear, the instruments,
// the elements of the level on show (each with its parent on the wall), the
// tweezers' panel, the laser, the "Canal Map" and the "Tip Contact" mark; in
// the Room, the "Play Button" and "Next Button".
//
// Not here: reading them (BotView, ScreenView).
#pragma once
#include <array>
#include <cstddef>
#include "app/bot/Seen.h"
#include "engine/scene/Ref.h"

namespace ec {
class Button;
class GameObject;
class RectTransform;
class Transform;
}  // namespace ec
namespace ec::game {
class CanalMap;
class EarElementController;
class InstrumentStateController;
class LaserCollectController;
class UITweezerPanel;
}  // namespace ec::game

namespace ec::app::bot {

struct SceneObjects {
    static constexpr std::size_t kMaxElements = 64;

    // Finds them again when the scene on show has changed; true then.
    bool Refresh();

    Location location = Location::None;
    std::array<Ref<game::InstrumentStateController>, 4> instruments;
    std::array<Ref<game::EarElementController>, kMaxElements> elements;
    std::array<const Transform*, kMaxElements> homes{};  // each element's parent on the wall
    std::size_t elementCount = 0;
    Ref<game::UITweezerPanel> panel;
    Ref<game::LaserCollectController> laser;
    Ref<game::CanalMap> map;
    Ref<GameObject> contact;
    Ref<Button> play;
    Ref<Button> next;

private:
    void FindEar();
    void FindRoom();

    int sceneHandle = -1;
};

}  // namespace ec::app::bot
