// The screen bot's hands in the Ear: it plays from ScreenFrames alone (what
// the screen showed a reaction time ago, ScreenMemory) the way a person does,
// in strokes: drag, wait to see where the thing moved, correct. It steers by
// the Ear screen's canal map when the screen has one (the tip's marker onto a
// target's), else by the picture of the ear itself (the tip onto an element).
//   coming in           waits until the instrument is drawn at full size and
//                       still;
//   learning            two strokes, right and up, show how what it steers
//                       answers the finger: on the map, the tip's marker moves
//                       across and up at some rate per pixel of drag; in the
//                       picture, a drag right swings the tip (or the laser
//                       beam's end) about a centre (the canal's far end, found
//                       from the arc it draws) and a drag up moves it toward
//                       or away from that centre; every later stroke refines
//                       the rates, and a push that no longer moves it marks
//                       the end of the travel that way;
//   steering            strokes onto the nearest target of the instrument's
//                       kind (on the map, the markers of the turn's kind,
//                       along a way that keeps the tip's marker clear of the
//                       pimples' markers, MapRoute), then a look; on the map
//                       the reach outline's colour says what comes next:
//                       touching, wait; in reach, the small move onto it; too
//                       close to a pimple, stop and back off; on it with
//                       nothing taken, pushes in and out of growing length
//                       (in the picture the depth cannot be read);
//   hook holding wax    drags down, stroke after stroke, until it is out;
//   tweezers, hair      feathers the touch on the gauge (GaugeHand);
//   laser               keeps the finger down, strokes its aim onto the
//                       nearest pimple and holds still while it burns.
// Every stroke carries noise: its length off by up to kLengthNoise and its
// direction by up to kTurnNoise, drawn from the bot's own generator seeded
// from the run's seed, so that a run repeats.
//
// Not here: what is seen (ScreenView, ScreenMemory), the Room (RoomPlayer).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <glm/glm.hpp>
#include "app/bot/BotFinger.h"
#include "app/bot/GaugeHand.h"
#include "app/bot/MapRoute.h"
#include "app/bot/ScreenFrame.h"

namespace ec::app::bot {

class ScreenEarPlayer {
public:
    static constexpr float kFingerSpeed = 1200.0f;  // pixels per second, at most
    static constexpr float kStrokeTime = 0.2f;      // seconds a stroke takes, at least
    static constexpr float kPullSpeed = 720.0f;
    // The learning strokes, as fractions of the screen's width (right) and
    // height (up): in the picture long enough to draw an arc; on the map,
    // whose marker answers in proportion, short, so that the push in from
    // the entry stays clear of pimples.
    static constexpr glm::vec2 kLearnInPicture{0.09f, 0.03f};
    static constexpr glm::vec2 kLearnOnMap{0.05f, 0.01f};
    static constexpr float kMaxStroke = 300.0f;
    static constexpr float kGain = 0.85f;           // of the stroke that would close the gap
    static constexpr float kOnIt = 6.0f;            // pixels between point and target: on it
    static constexpr float kSettle = 0.2f;          // seconds still before it plays
    static constexpr float kLook = 0.3f;            // seconds on it before probing
    static constexpr float kAfterStroke = 0.1f;     // seconds past the reaction time before it looks
    static constexpr float kProbeStep = 8.0f;       // pixels added to each push
    static constexpr int kMaxProbes = 24;
    static constexpr float kLengthNoise = 0.15f;    // fraction
    static constexpr float kTurnNoise = 6.0f;       // degrees
    static constexpr float kTakeWait = 1.0f;        // seconds on it while the outline says touching
    static constexpr float kNudge = 4.0f;           // pixels, at least, of the move the outline says takes it
    static constexpr float kKeepAway = 1.5f;        // the tip's reach outline, grown, kept clear of pimples

    explicit ScreenEarPlayer(std::uint32_t seed) : rng(seed) {}

    // `seen`: what the screen showed a reaction time ago.
    void Act(const ScreenFrame& seen, BotFinger& finger, float dt);
    // A new level: forget the instrument and the target (not the generator,
    // nor what the map's seam showed).
    void Reset();

private:
    enum class Phase { Waiting, Learning, Playing };

    void Wait(const ScreenFrame& seen, BotFinger& finger, float dt);
    void Learn(const ScreenFrame& seen, BotFinger& finger);
    void Play(const ScreenFrame& seen, BotFinger& finger, float dt);
    // Where to steer next (a way's next point or the target itself; `last`
    // when it is the target); false when nothing of the kind is left.
    bool AimOnScreen(const ScreenFrame& seen, game::EarElementType kind, glm::vec2 from, glm::vec2& goal, bool& last);
    bool AimOnMap(const ScreenFrame& seen, game::EarElementType kind, glm::vec2 from, glm::vec2& goal, bool& last);
    // The drag that would bring `from` onto `to`; false when it is on it.
    bool StrokeOnScreen(glm::vec2 from, glm::vec2 to, glm::vec2& stroke) const;
    bool StrokeOnMap(glm::vec2 from, glm::vec2 to, glm::vec2& stroke) const;
    // The stroke in hand: slides the finger, then waits to see. True while busy.
    bool Stroking(const ScreenFrame& seen, BotFinger& finger, float dt);
    void StartStroke(const ScreenFrame& seen, glm::vec2 delta, bool noisy);
    void ForgetTarget();
    // A stroke that moves the tip's marker away from the nearest pimple's.
    void BackOff(const ScreenFrame& seen);
    // The point it steers: the tip's marker on the map; in the picture, the
    // beam's end for the laser, else the tip.
    bool Point(const ScreenFrame& seen, glm::vec2& out) const;
    float Uniform(float low, float high);

    Phase phase = Phase::Waiting;
    game::InstrumentType instrument = game::InstrumentType::None;
    glm::vec2 lastTip{0.0f};
    float still = 0.0f;
    // How the point answers the finger on screen, learnt by watching it.
    struct Feel {
        glm::vec2 centre{0.0f};     // what a drag right swings it about
        float turnPerPixel = 0.0f;  // radians about the centre per pixel right
        float inPerPixel = 0.0f;    // pixels from the centre per pixel up
        int blocked = 0;            // +1, -1: a drag up, down has stopped moving it
    };
    // On the map: pixels of the tip's marker per pixel of drag.
    struct MapFeel {
        float across = 0.0f;
        float up = 0.0f;
        int blocked = 0;
    };
    void Learnt(glm::vec2 moved);
    void Refine(glm::vec2 from, glm::vec2 to);
    void LearntOnMap(glm::vec2 moved);
    // Learns the map's turn from the tip's marker jumping across its seam.
    void SeamCrossed(glm::vec2 now);
    void RefineOnMap(glm::vec2 moved);
    float MapPeriod(const ScreenFrame& seen) const { return seen.map.max.x - seen.map.min.x; }
    bool byMap = false;  // this turn steers by the canal map
    Feel feel;
    MapFeel mapFeel;
    // Pixels of one turn on the map: its width until the tip's marker is
    // seen crossing its seam, then as seen (kept from turn to turn).
    float period = 1.0f;
    bool periodSeen = false;
    float entryRow = 0.0f;  // the tip's marker's row as it came in
    int learnt = 0;  // strokes of learning seen
    // The point as seen through the stroke in hand, for the arc of learning.
    static constexpr std::size_t kPathPoints = 64;
    std::array<glm::vec2, kPathPoints> path{};
    std::size_t pathCount = 0;
    // The stroke in hand.
    bool stroking = false;
    glm::vec2 strokeLeft{0.0f};
    float strokeSpeed = kFingerSpeed;
    glm::vec2 strokeDone{0.0f};
    glm::vec2 strokeFrom{0.0f};
    bool strokeFromSeen = false;
    float strokeWait = 0.0f;
    // The target: an element (in the picture) or a marker's place (on the map).
    int target = -1;
    bool hasMapTarget = false;
    glm::vec2 mapTarget{0.0f};
    MapRoute route;
    float onIt = 0.0f;
    int probes = 0;
    GaugeHand gaugeHand;
    std::mt19937 rng;
};

}  // namespace ec::app::bot
