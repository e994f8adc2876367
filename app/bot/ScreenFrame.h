// One frame of the screen as a person sees it: positions in pixels (from the
// bottom-left corner) of what is drawn, the kind of each thing as its shape
// tells it, and the cues of the Ear screen as drawn. Plain values and no way
// back to the game's objects: whoever holds a frame can know nothing else.
//
// Never in it: depths or angles in the canal, physics state, the game's
// counters (elements left, pimple health, whose turn it is).
#pragma once
#include <array>
#include <cstddef>
#include <glm/glm.hpp>
#include "app/bot/Seen.h"
#include "game/core/GameTypes.h"

namespace ec::app::bot {

struct ScreenElement {
    int mark = 0;  // the same drawn thing from frame to frame, as the eye follows it
    game::EarElementType kind = game::EarElementType::None;
    glm::vec2 at{0.0f};     // its centre on screen
    float size = 0.0f;      // drawn size, 0 (not yet grown, or gone) to 1
    bool carried = false;   // moves with the instrument
    float glow = 0.0f;      // its reach glow as drawn, 0 (none) to 1
};

struct ScreenInstrument {
    bool shown = false;  // drawn at full size
    game::InstrumentType kind = game::InstrumentType::None;
    bool tipShown = false;  // its tip is on the screen
    glm::vec2 tip{0.0f};
};

struct ScreenBeam {
    bool shown = false;
    glm::vec2 end{0.0f};
    bool burning = false;  // the evaporation smoke rises where it ends
};

// A mark drawn on the Ear screen or the wall: its drawn rectangle's centre
// and size, its colour, and the kind that colour stands for in the map's
// legend (None when it stands for none).
struct ScreenMarker {
    bool shown = false;
    glm::vec2 at{0.0f};
    glm::vec2 size{0.0f};
    glm::vec4 colour{0.0f};
    game::EarElementType kind = game::EarElementType::None;
};

// What the colour of the tip's reach outline says, as the map's legend reads.
enum class TipCue { None, Free, InReach, Touching, Danger };

// The canal map on the Ear screen: the canal unrolled, the angle about it
// across (the whole width is one turn), the depth up. The tip's marker, the
// outline of its reach around it (a marker inside it is touched; its colour
// says what the tip is doing) and one marker per element on the wall, the
// turn's kind bright, others dim.
struct ScreenMap {
    static constexpr std::size_t kMaxMarkers = 64;
    bool shown = false;
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    ScreenMarker tip;
    ScreenMarker reach;
    TipCue cue = TipCue::None;
    std::array<ScreenMarker, kMaxMarkers> elements{};
    std::size_t elementCount = 0;
};

struct ScreenFrame {
    static constexpr std::size_t kMaxElements = 64;

    Location where = Location::None;
    double time = 0.0;  // game time it was on screen
    glm::vec2 screen{0.0f};  // its size in pixels
    // Ear.
    ScreenInstrument instrument;
    std::array<ScreenElement, kMaxElements> elements{};
    std::size_t elementCount = 0;
    SeenGauge gauge;
    ScreenBeam beam;
    ScreenMap map;
    ScreenMarker contact;  // the ring on the wall under the tip
    // Room.
    SeenButton play;
    SeenButton next;
};

}  // namespace ec::app::bot
