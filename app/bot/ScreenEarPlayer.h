// The screen bot's hands in the Ear: it plays from ScreenFrames alone (what
// the screen showed a reaction time ago, ScreenMemory) the way a person new
// to the game does, in strokes: drag, wait to see where the thing moved,
// correct.
//   coming in           waits until the instrument is drawn at full size and
//                       still;
//   learning            two strokes, right and up, show how the point it
//                       steers (the tip, or the laser beam's end) answers the
//                       finger on screen: a drag right swings it about a
//                       centre (the canal's far end, found from the arc it
//                       draws), a drag up moves it toward or away from that
//                       centre; every later stroke refines both rates;
//   steering            strokes that bring the point onto the nearest element
//                       of the instrument's kind on screen (the turn and the
//                       push from the two rates), then a look; when it sits
//                       on it and nothing is taken, pushes in and out of
//                       growing length there (the depth cannot be read off
//                       the picture);
//   hook holding wax    drags down, stroke after stroke, until it is out;
//   tweezers, hair      feathers the touch on the gauge (GaugeHand);
//   laser               keeps the finger down, strokes the beam's end onto the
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
#include "app/bot/ScreenFrame.h"

namespace ec::app::bot {

class ScreenEarPlayer {
public:
    static constexpr float kFingerSpeed = 1200.0f;  // pixels per second
    static constexpr float kPullSpeed = 720.0f;
    static constexpr float kLearnTurn = 100.0f;     // pixels of the learning strokes
    static constexpr float kLearnPush = 60.0f;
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

    explicit ScreenEarPlayer(std::uint32_t seed) : rng(seed) {}

    // `seen`: what the screen showed a reaction time ago.
    void Act(const ScreenFrame& seen, BotFinger& finger, float dt);
    // A new level: forget the instrument and the target (not the generator).
    void Reset();

private:
    enum class Phase { Waiting, Learning, Playing };

    void Wait(const ScreenFrame& seen, BotFinger& finger, float dt);
    void Learn(const ScreenFrame& seen, BotFinger& finger);
    void Play(const ScreenFrame& seen, BotFinger& finger, float dt);
    // The stroke in hand: slides the finger, then waits to see. True while busy.
    bool Stroking(const ScreenFrame& seen, BotFinger& finger, float dt);
    void StartStroke(const ScreenFrame& seen, glm::vec2 delta, bool noisy);
    const ScreenElement* Target(const ScreenFrame& seen, fw::EarElementType kind, glm::vec2 from);
    // The point it steers: the beam's end for the laser, else the tip.
    bool Point(const ScreenFrame& seen, glm::vec2& out) const;
    float Uniform(float low, float high);

    Phase phase = Phase::Waiting;
    fw::InstrumentType instrument = fw::InstrumentType::None;
    glm::vec2 lastTip{0.0f};
    float still = 0.0f;
    // How the point answers the finger on screen, learnt by watching it.
    struct Feel {
        glm::vec2 centre{0.0f};     // what a drag right swings it about
        float turnPerPixel = 0.0f;  // radians about the centre per pixel right
        float inPerPixel = 0.0f;    // pixels from the centre per pixel up
        int blocked = 0;            // +1, -1: a drag up, down has stopped moving it
    };
    void Learnt(glm::vec2 moved);
    void Refine(glm::vec2 from, glm::vec2 to);
    Feel feel;
    int learnt = 0;  // strokes of learning seen
    // The point as seen through the stroke in hand, for the arc of learning.
    static constexpr std::size_t kPathPoints = 64;
    std::array<glm::vec2, kPathPoints> path{};
    std::size_t pathCount = 0;
    // The stroke in hand.
    bool stroking = false;
    glm::vec2 strokeLeft{0.0f};
    glm::vec2 strokeDone{0.0f};
    glm::vec2 strokeFrom{0.0f};
    bool strokeFromSeen = false;
    float strokeWait = 0.0f;
    // The target.
    int target = -1;
    float onIt = 0.0f;
    int probes = 0;
    GaugeHand gaugeHand;
    std::mt19937 rng;
};

}  // namespace ec::app::bot
