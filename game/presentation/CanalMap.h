// The canal map: the depth cue of the Ear screen. The canal unrolled into a
// small panel, the angle about its axis across (a full turn is the panel's
// width, 0 — the top of the canal, where instruments come in — in the
// middle) and the depth upwards (the entry at the bottom, the deepest the
// instruments reach at the top), so that a drag moves the tip's marker the
// way the finger goes: right turns it right, up pushes it up.
//
// It shows, each frame, from what the game holds:
// - "Map Tip": where the instrument in use reaches (its tip, or the spot the
//   laser's beam points at), with "Map Reach" around it, the tip's reach at
//   the map's scale: an element whose marker's centre sits inside it is
//   touched. The outline takes the colours of the mark under the tip (in
//   reach, touching, too close to a pimple);
// - one "Map Element" per element still on the wall: the turn's kind bright
//   in its kind's colour, pulsing while in reach and swollen while touched;
//   other kinds dim; pimples red, flashing while the tip comes close to one
//   that the turn's instrument could hurt;
// - in the first levels, "Map Path": dots from the tip to the nearest
//   element of the turn, the way to go.
//
//   {"type": "CanalMap", "depthMax": 2.8, "inset": [24, 24],
//    "markerSize": 30, "tipSize": 40, "dimAlpha": 0.35, "ghostPathUpToLevel": 1, "pathDots": 8,
//    "kindColors": [{"elementType": "Debris", "color": [0.85, 0.7, 0.45, 1]}, ...]}
//
// Presentation only: it changes nothing of the game. Not here: the reach
// geometry (ElementReach), the mark on the canal wall (TipContactMark).
#pragma once
#include <array>
#include <vector>
#include <glm/glm.hpp>
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/GameTypes.h"
#include "game/ear/CanalGeometry.h"
#include "game/presentation/ElementReach.h"
#include "game/presentation/ShownLevelElements.h"

namespace ec {
class GameObject;
class Image;
class RectTransform;
}  // namespace ec

namespace ec::game {

class EarElementController;

class CanalMap : public Component {
    EC_COMPONENT(CanalMap)
public:
    static constexpr int kMaxMarkers = static_cast<int>(ShownLevelElements::kMax);

    struct KindColor {
        EarElementType elementType = EarElementType::None;
        glm::vec4 color{1.0f};
        void Read(Fields& f);
    };

    // Authored.
    float depthMax = 2.8f;
    glm::vec2 inset{24.0f, 24.0f};  // room at the panel's edges for half a marker
    float markerSize = 30.0f;
    float tipSize = 40.0f;
    float dimAlpha = 0.35f;
    float touchDistance = 0.18f;  // tip radius plus a typical element's: the reach outline's size
    float beamSpot = 0.1f;        // the laser's outline: a pimple's radius
    glm::vec4 freeColor{1.0f, 1.0f, 1.0f, 0.85f};
    glm::vec4 inReachColor{0.45f, 1.0f, 0.7f, 1.0f};
    glm::vec4 touchingColor{1.0f, 0.85f, 0.25f, 1.0f};
    glm::vec4 dangerColor{1.0f, 0.2f, 0.2f, 1.0f};
    int ghostPathUpToLevel = 1;
    int pathDots = 8;
    std::vector<KindColor> kindColors;
    ReachMargins margins;

    void Read(Fields& f) override;
    void Awake() override;
    void Update() override;

    // Where a canal point is drawn, in the panel's local units (its centre 0).
    glm::vec2 MapPoint(CanalPoint c) const;
    // Readable for tests and the contact sheet.
    bool TipShown() const;
    int ElementsShown() const { return shownMarkers; }

private:
    struct Marker {
        GameObject* object = nullptr;
        Image* image = nullptr;
        RectTransform* rect = nullptr;
    };
    Marker MakeMarker(const char* name, const char* sprite, glm::vec2 size);
    void ShowElements(EarElementType turnKind, const InstrumentAim& aim, const EarElementController*& nearest);
    void ShowPath(const InstrumentAim& aim, const EarElementController* nearest);
    glm::vec4 ColorOf(EarElementType kind) const;
    glm::vec2 Size() const;
    glm::vec2 MapPoint(CanalPoint c, glm::vec2 room) const;

    Marker tip, tipOutline, reachOutline;
    std::array<Marker, kMaxMarkers> markers{};
    std::vector<Marker> path;
    ShownLevelElements shown;
    glm::vec2 room{0.0f};  // the panel less its insets, this frame
    int shownMarkers = 0;
};

}  // namespace ec::game
