// The game's sound settings asset ("Audio/Game Sounds Settings"): for every
// cue the clip, its volume and pitch, and for the loops how they fade in and
// out; for the brush scrub how its loudness and brightness follow the brush's
// speed. Clips are loaded when the asset is read; a cue without a clip (or
// whose clip is missing) stays silent.
//
//   {"collectTick": {"clip": "Audio/Collect Tick", "volume": 0.5, "pitch": [0.98, 1.02],
//                    "comboStep": 0.06, "comboMax": 6, "comboWindow": 0.8},
//    "brushScrub": {"clip": "Audio/Brush Scrub", "volume": 0.6, "fadeIn": 0.05, "fadeOut": 0.15},
//    "brushScrubSpeed": {"minSpeed": 0.1, "maxSpeed": 2.5, "volume": [0, 1], "pitch": [0.85, 1.3],
//                        "smoothing": 0.08}, ...}
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <glm/vec2.hpp>

namespace ec {
class AudioClip;
class Fields;
}  // namespace ec

namespace ec::game {

// A sound played once.
struct SoundCue {
    static constexpr int kMaxComboSteps = 64;

    std::string clip;              // resource path ("Audio/Collect Tick"); "" for none
    float volume = 1.0f;           // 0..1
    glm::vec2 pitch{1.0f, 1.0f};   // each play draws its pitch from this range
    float delay = 0.0f;            // seconds (unscaled) between the cause and the sound
    // Quick repeats climb: each play within comboWindow seconds of the last adds
    // comboStep to the pitch, up to comboMax steps.
    float comboStep = 0.0f;
    int comboMax = 0;
    float comboWindow = 0.0f;

    std::shared_ptr<AudioClip> sound;  // loaded from `clip`
    void Read(Fields& f);
};

// A sound that loops while its cause lasts.
struct LoopCue {
    std::string clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    float fadeIn = 0.05f;   // seconds from silence to full volume when it starts
    float fadeOut = 0.1f;   // seconds back to silence before it stops

    std::shared_ptr<AudioClip> sound;
    void Read(Fields& f);
};

// How the brush scrub follows the speed of the brush's tip on the wall.
struct SpeedResponse {
    float minSpeed = 0.0f;  // world units per second: below it, the low ends
    float maxSpeed = 1.0f;  // at and above it, the high ends
    glm::vec2 volume{1.0f, 1.0f};  // volume factor at minSpeed and maxSpeed
    glm::vec2 pitch{1.0f, 1.0f};   // pitch at minSpeed and maxSpeed: faster is brighter
    float smoothing = 0.1f;        // seconds for the measured speed to settle

    // Position of `speed` between minSpeed and maxSpeed, 0..1.
    float Amount(float speed) const;
    void Read(Fields& f);
};

struct GameSoundsSettings {
    static constexpr std::string_view ResourcePath = "Audio/Game Sounds Settings";

    SoundCue buttonClick;   // any button of the screens
    SoundCue popUp;         // the unlock pop-up opens
    SoundCue hintPopUp;     // a first-use hint pops up
    SoundCue unlock;        // the fanfare of the unlock pop-up
    SoundCue instrumentIn;  // an instrument comes into the ear
    SoundCue hookSquelch;   // the hook takes hold of wax
    SoundCue hookPop;       // wax comes out
    SoundCue tweezersGrab;  // the tweezers take hold of a hair
    SoundCue hairPluck;     // a hair comes out
    SoundCue collectTick;   // any element collected (the laser's pimples too)
    SoundCue pimpleHurt;    // a pimple hurt by the wrong instrument
    SoundCue pimpleBurst;   // a pimple bursts
    SoundCue levelWin;      // the level is clean
    SoundCue levelFail;     // the level failed

    LoopCue brushScrub;     // while the brush is in and steered
    LoopCue laserHum;       // while the laser's beam is on
    LoopCue laserSizzle;    // while the beam burns a pimple
    LoopCue roomAmbience;   // in the Room, under its fades
    SpeedResponse brushScrubSpeed;

    void Read(Fields& f);
};

}  // namespace ec::game
