// The screen bot's eyes: each frame it fills a ScreenFrame with what is drawn,
// projected through the main camera as pixels. The scene's objects it keeps
// to itself; what it hands on is the frame, plain values only (see
// ScreenFrame.h for what may be in it).
//
// Ear: the instrument drawn at full size (the newest to come in) and its tip,
// the elements that project onto the screen (kind, centre, drawn size, riding
// on the instrument, reach glow), the tweezers' gauge, the laser's beam, the
// "Canal Map" of the Ear screen with its "Map Tip", "Map Reach" and "Map
// Element" markers (each marker's kind as its colour reads in the map's
// legend: dimmed or flashed toward white it is the same kind; the reach
// outline's cue, the nearest of its colours), and the "Tip Contact" ring on
// the wall; Room: "Play Button", "Next Button".
//
// A steady frame allocates nothing.
//
// Not here: finding the objects (SceneObjects), remembering what was seen
// (ScreenMemory), decisions.
#pragma once
#include <array>
#include <cstddef>
#include "app/bot/SceneObjects.h"
#include "app/bot/ScreenFrame.h"
#include "engine/scene/Ref.h"

namespace ec {
class MeshRenderer;
class RectTransform;
}  // namespace ec

namespace ec::app::bot {

class ScreenView {
public:
    // What the screen shows now.
    void Look(ScreenFrame& out);

private:
    void Found();
    void LookAtEar(ScreenFrame& out);
    void LookAtMap(ScreenFrame& out) const;
    ScreenMarker ReadMarker(const RectTransform* rect) const;

    SceneObjects objects;
    std::array<bool, 4> instrumentShown{};
    std::size_t newest = 0;  // the instrument that came in last
    std::array<Ref<MeshRenderer>, SceneObjects::kMaxElements> looks;  // where each element's glow is drawn
    // The map's legend: the colour of each kind.
    struct Legend {
        game::EarElementType kind = game::EarElementType::None;
        glm::vec3 colour{0.0f};
    };
    std::array<Legend, 8> legend{};
    std::size_t legendCount = 0;
    // The colours of the reach outline, one per cue from Free on.
    std::array<glm::vec3, 4> cueColours{};
    bool cues = false;
};

}  // namespace ec::app::bot
