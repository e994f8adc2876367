/*
 * Caches references into the active scene so that the object list is walked once per scene and not
 * every frame. Refresh compares scene handles, and on a change it clears everything, works out the
 * location from the build index and runs the matching search. Both searches skip destroyed objects
 * and those of other scenes.
 */
#include "app/bot/SceneObjects.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/ear/instruments/InstrumentStateController.h"
#include "game/ear/instruments/LaserCollectController.h"
#include "game/ear/levels/EarElementController.h"
#include "game/ear/ui/UITweezerPanel.h"
#include "game/presentation/CanalMap.h"

namespace ec::app::bot {
namespace {
constexpr int kRoomBuildIndex = 0;
constexpr int kEarBuildIndex = 1;
}  // namespace

bool SceneObjects::Refresh() {
    const int handle = TheWorld().ActiveScene();
    if (handle == sceneHandle) return false;
    const int found = handle;
    *this = {};
    // The reset above put this back to -1; it must be set before the searches, which filter by it.
    sceneHandle = found;
    const int index = SceneManager::ActiveScene().buildIndex;
    // With any other index neither search runs and the references stay empty.
    location = index == kEarBuildIndex ? Location::Ear : index == kRoomBuildIndex ? Location::Room : Location::None;
    if (location == Location::Ear) FindEar();
    if (location == Location::Room) FindRoom();
    return true;
}

void SceneObjects::FindEar() {
    std::size_t n = 0;
    for (const auto& object : TheWorld().Objects()) {
        if (object->IsDestroyed() || object->SceneHandle() != sceneHandle) continue;
        // Instruments past the array's size are dropped; the single references below keep the last
        // match instead.
        if (auto* i = object->GetComponent<game::InstrumentStateController>(); i && n < instruments.size())
            instruments[n++] = RefTo(i);
        if (auto* l = object->GetComponent<game::LaserCollectController>()) laser = RefTo(l);
        if (auto* p = object->GetComponent<game::UITweezerPanel>()) panel = RefTo(p);
        if (auto* m = object->GetComponent<game::CanalMap>()) map = RefTo(m);
        if (object->Name() == "Tip Contact") contact = RefTo(object.get());
        // The level on show: only its elements are active.
        if (auto* e = object->GetComponent<game::EarElementController>();
            e && object->ActiveInHierarchy() && elementCount < kMaxElements) {
            // Same index as the element, so it is written before the count moves on. The parent is
            // the one at scan time and is not updated if the element is moved later.
            homes[elementCount] = object->GetTransform().Parent();
            elements[elementCount++] = RefTo(e);
        }
    }
}

void SceneObjects::FindRoom() {
    for (const auto& object : TheWorld().Objects()) {
        if (object->IsDestroyed() || object->SceneHandle() != sceneHandle) continue;
        if (object->Name() == "Play Button") play = RefTo(object->GetComponent<Button>());
        if (object->Name() == "Next Button") next = RefTo(object->GetComponent<Button>());
    }
}

}  // namespace ec::app::bot
