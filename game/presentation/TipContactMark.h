// The mark on the canal wall under the instrument in use: a soft shadow and
// a ring, on the wall straight out from the tip (or where the laser's beam
// meets the wall), so that where the tip is along the canal reads in the
// picture as well as across it. The ring is the tip's reach: an element on
// the wall inside it is touched. Its colour says what the tip is doing:
// `freeColor` touching nothing, `inReachColor` when the next small move takes
// an element, `touchingColor` while it touches one (and for the laser, while
// the beam burns a pimple), `dangerColor` while it comes close to a pimple
// it could hurt.
//
//   {"type": "TipContactMark", "ring": "Tip Contact/Ring",
//    "shadow": "Tip Contact/Shadow", "wallRadius": 0.6, "lift": 0.01,
//    "freeColor": [1, 1, 1, 0.55], "inReachColor": [0.45, 1, 0.7, 1],
//    "touchingColor": [1, 0.85, 0.25, 1], "dangerColor": [1, 0.2, 0.2, 1]}
//
// Presentation only. Not here: the reach geometry (ElementReach).
#pragma once
#include <glm/glm.hpp>
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/presentation/ElementReach.h"
#include "game/presentation/ShownLevelElements.h"

namespace ec {
class GameObject;
class MeshRenderer;
}  // namespace ec

namespace ec::game {


enum class TipContact { Hidden = 0, Free = 1, InReach = 2, Touching = 3, Danger = 4 };

// What the tip is doing with the elements of `shown`, from their reach marks:
// touching one of the turn's kind, one in reach, close to a pimple it could
// hurt (which outranks the rest), or Free.
TipContact ContactNow(ShownLevelElements& shown);

class TipContactMark : public Component {
    EC_COMPONENT(TipContactMark)
public:
    // Authored.
    Ref<GameObject> ring;
    Ref<GameObject> shadow;
    float wallRadius = 0.6f;
    float lift = 0.01f;  // above the wall, so the wall's bumps do not cut the ring
    glm::vec4 freeColor{1.0f, 1.0f, 1.0f, 0.55f};
    glm::vec4 inReachColor{0.45f, 1.0f, 0.7f, 1.0f};
    glm::vec4 touchingColor{1.0f, 0.85f, 0.25f, 1.0f};
    glm::vec4 dangerColor{1.0f, 0.2f, 0.2f, 1.0f};
    ReachMargins margins;

    void Read(Fields& f) override;
    void Awake() override;
    void Update() override;

    TipContact State() const { return state; }

private:
    MeshRenderer* ringRenderer = nullptr;
    glm::vec3 ringScale{1.0f};
    ShownLevelElements shown;
    TipContact state = TipContact::Hidden;
};

}  // namespace ec::game
