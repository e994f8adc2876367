// The elements of the ear level on show (the one active EarLevel of the
// scene), found again whenever the level on show changes: for the Ear's presentation that looks at all of them each
// frame (the canal map, the mark under the tip). Read-only; allocates only
// when a level is found.
#pragma once
#include <vector>
#include "engine/scene/Ref.h"
#include "game/ear/levels/EarElementController.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class EarLevel;

class ShownLevelElements {
public:
    static constexpr std::size_t kMax = 64;

    // The shown level's elements (collected ones too); empty while none is shown.
    const std::vector<Ref<EarElementController>>& Get();
    // The level object the list is of (after Of); null while none is shown.
    const GameObject* Level() const { return shownLevel; }

private:
    std::vector<Ref<EarElementController>> elements;
    const GameObject* shownLevel = nullptr;
    Ref<const EarLevel> alive;  // says whether shownLevel still exists
};

// Still in its place on the wall: grown, not collected, not carried, still solid.
bool OnWall(const EarElementController& e);

}  // namespace ec::game
