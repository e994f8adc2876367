// The game's sounds, on top of the game and never part of it: one per scene,
// it hears the game's events and watches its state, and plays the cues of
// the settings asset "Audio/Game Sounds Settings" through the sound service.
//
//   {"type": "GameSoundsController", "playAmbience": true}
//
// One-shots (AudioManager::PlaySfx, so muted means silent):
//   any button click                   buttonClick
//   the unlock pop-up opens            popUp, then unlock
//   a first-use hint pops up           hintPopUp
//   an instrument comes in             instrumentIn
//   EarElementIFocusEvent wax / hair   hookSquelch / tweezersGrab
//   EarElementCollectedEvent           collectTick, and hookPop (wax) / hairPluck (hair)
//   the laser's pimple gone            collectTick
//   SpawnVfxEvent PimpleHit / PimpleExplosion   pimpleHurt / pimpleBurst
//   EarLevelDoneEvent / EarLevelFailedEvent     levelWin / levelFail
// Loops, on sources of its own ("Brush Scrub", "Laser Hum", "Laser Sizzle",
// "Room Ambience" under its object), follow the state every frame: the scrub
// while the brush is steered (louder and brighter with its tip's speed), the
// hum while the laser's beam is on, the sizzle while it burns a pimple, the
// ambience where `playAmbience` is set, under the scene's fade. Loops fade in
// and out and are stopped while the sound is muted.
//
// It changes nothing of the game: no event, save, timing or shared random
// draw (the pitches come from a random sequence of its own).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>
#include <glm/vec3.hpp>
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "game/core/events/EarEvents.h"
#include "game/presentation/GameSoundsSettings.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class InstrumentHintController;
class InstrumentStateController;
class UnlockInstrumentPopUp;

enum class GameLoop : int { BrushScrub = 0, LaserHum = 1, LaserSizzle = 2, RoomAmbience = 3 };

class GameSoundsController : public Component {
    EC_COMPONENT(GameSoundsController)
public:
    static constexpr int kLoops = 4;

    // Authored.
    bool playAmbience = false;

    // Readable for tests.
    AudioSource* LoopSource(GameLoop loop) const;
    float BrushSpeed() const { return brushSpeed; }
    const GameSoundsSettings& Settings() const { return *settings; }

    void Read(Fields& f) override;
    void Awake() override { InitData(); }
    // The screens' buttons and pop-ups, once every object is there.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Loop {
        Ref<AudioSource> source;
        float ramp = 0.0f;     // 0 silent .. 1 full, the fade in and out
        bool started = false;  // playing, as last seen
    };
    struct Combo {
        int steps = 0;
        double lastTime = -1.0e9;
    };

    void InitData();
    void Play(const SoundCue& cue);
    void PlayNow(const SoundCue& cue);
    Routine PlayLater(const SoundCue* cue);
    float NextRandom();
    Combo& ComboOf(const SoundCue& cue);

    void OnButtonClick();
    void OnFocus(game::EarElementIFocusEvent e);
    void OnCollected(game::EarElementCollectedEvent e);
    void OnVfx(game::SpawnVfxEvent e);
    void OnLevelDone();
    void OnLevelFailed();

    void WatchInstrument(InstrumentStateController* current, bool active);
    void WatchPopUps();
    void WatchPimples(bool laserTurn);
    void FollowLoop(GameLoop which, const LoopCue& cue, bool wanted, float volumeFactor, float pitch);
    float MeasureBrushSpeed(InstrumentStateController* brush);

    std::shared_ptr<GameSoundsSettings> settings;
    std::array<Loop, kLoops> loops;
    std::vector<Ref<Button>> buttons;
    std::vector<std::pair<Ref<UnlockInstrumentPopUp>, bool>> popUps;  // with "was open"
    std::vector<std::pair<Ref<InstrumentHintController>, bool>> hints;  // with "was showing"
    int pimplesLeft = 0;
    bool wasLaserTurn = false;
    std::unordered_map<const SoundCue*, Combo> combos;
    Ref<InstrumentStateController> lastInstrument;
    bool lastInstrumentActive = false;
    glm::vec3 lastTip{0.0f};
    bool hasLastTip = false;
    float brushSpeed = 0.0f;
    std::uint32_t randomState = 0x9E3779B9u;
};

}  // namespace ec::game
