// What the bot sees, refreshed once per frame before it acts: which location
// is on screen; in the Ear, the instrument in use (its kind, where its tip is,
// whether it answers the finger), the ear elements drawn on screen (their
// kind, where they sit in canal coordinates, whether they are still on the
// wall or carried by an instrument), the tweezers' gauge (open or not, the
// needle's angle, the green zone) and the laser's beam (shown, where it ends);
// in the Room, the "Play Button" and "Next Button" (ready to take a tap, and
// where they are on screen).
//
// Only what a player could see: positions of drawn objects, kept when they
// project onto the screen through the main camera; never the game's counters
// (elements left, pimple health, whose turn the progression thinks it is).
//
// The objects of a scene are looked up once, when the scene changes; a
// steady frame allocates nothing.
//
// Not here: decisions (EarPlayer, RoomPlayer).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <glm/glm.hpp>
#include "app/bot/SceneObjects.h"
#include "app/bot/Seen.h"
#include "game/core/GameTypes.h"
#include "game/ear/CanalGeometry.h"

namespace ec {
class Transform;
}  // namespace ec

namespace ec::game {
class EarElementController;
}  // namespace ec::game

namespace ec::app::bot {

struct SeenElement {
    const game::EarElementController* id = nullptr;  // identity only
    game::EarElementType kind = game::EarElementType::None;
    game::CanalPoint at;
    float scale = 0.0f;     // grown 0 → 1; a pimple shrinks to 0 when it goes
    bool inPlace = false;   // on the wall, grown and still there to touch
    bool attached = false;  // moves with an instrument
};

struct SeenInstrument {
    game::InstrumentType type = game::InstrumentType::None;
    bool steerable = false;  // in the ear and answering the finger
    game::CanalPoint tip;
};

struct SeenBeam {
    bool shown = false;
    glm::vec3 end{0.0f};
    bool burning = false;  // the evaporation smoke rises where it ends
};

class BotView {
public:
    static constexpr std::size_t kMaxElements = SceneObjects::kMaxElements;

    void Look();

    Location Where() const { return objects.location; }
    const SeenInstrument& Instrument() const { return instrument; }
    std::span<const SeenElement> Elements() const { return {elements.data(), elementCount}; }
    const SeenGauge& Gauge() const { return gauge; }
    const SeenBeam& Beam() const { return beam; }
    const SeenButton& PlayButton() const { return playButton; }
    const SeenButton& NextButton() const { return nextButton; }

private:
    void LookAtEar();
    void LookAtRoom();

    SceneObjects objects;

    // Each element's place as of a Transform stamp: the bot looks at every
    // element every frame, and most of them stand still.
    struct KeptPlace {
        const Transform* transform = nullptr;
        std::uint64_t at = 0;
        glm::vec3 position{0.0f};
        game::CanalPoint canal;
        float scale = 0.0f;
        std::uint64_t seenBy = 0;  // the camera's look it was projected with (0: none)
        bool onScreen = false;
    };
    std::array<KeptPlace, kMaxElements> places{};
    // The camera's matrices and the screen as last looked with, and a number
    // that changes with them.
    glm::mat4 keptView{0.0f}, keptProjection{0.0f};
    glm::vec2 keptScreen{0.0f};
    const void* keptCamera = nullptr;
    std::uint64_t cameraLook = 0;

    // This frame.
    SeenInstrument instrument;
    std::array<SeenElement, kMaxElements> elements{};
    std::size_t elementCount = 0;
    SeenGauge gauge;
    SeenBeam beam;
    SeenButton playButton;
    SeenButton nextButton;
};

}  // namespace ec::app::bot
