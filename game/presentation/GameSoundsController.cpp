/*
 * Plays the game's sounds along three paths. Published events and button clicks start one-shots
 * through Play. Update also polls the instrument, the pop-ups, the hints and the pimple count,
 * compares them with the last frame and plays a cue on a change. The continuous sounds go through
 * FollowLoop, which each frame is told whether a loop is wanted and fades it in or out. InitData
 * has to run before the rest, since it loads the settings, creates the loop sources and registers
 * the handlers.
 */
#include "game/presentation/GameSoundsController.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "framework/core/PubSubManager.h"
#include "framework/flow/FadeGameManager.h"
#include "framework/services/audio/AudioManager.h"
#include "framework/services/audio/ButtonAudioController.h"
#include "game/ear/instruments/IInstrumentMove.h"
#include "game/ear/instruments/InstrumentStateController.h"
#include "game/ear/instruments/LaserCollectController.h"
#include "game/presentation/InstrumentHintController.h"
#include "game/presentation/UnlockInstrumentPopUp.h"
#include "game/progression/EarLevelManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(GameSoundsController);

namespace {
using fw::AudioManager;
using fw::PubSubManager;
using Action = fw::NonParameterizedAction;
using FocusAction = fw::ParameterizedAction<EarElementIFocusEvent>;
using CollectedAction = fw::ParameterizedAction<EarElementCollectedEvent>;
using VfxAction = fw::ParameterizedAction<SpawnVfxEvent>;

// In the order of GameLoop: a loop is created under its index here and looked up by the enum's
// value.
constexpr const char* kLoopNames[GameSoundsController::kLoops] = {"Brush Scrub", "Laser Hum", "Laser Sizzle", "Room Ambience"};

// Moves `value` towards `target` by at most dt / seconds (at once for 0 seconds).
float Ramp(float value, float target, float seconds, float dt) {
    // Also keeps the division below away from zero. Otherwise, going from 0.2 to 1 over 0.5 s with
    // a dt of 0.1 moves by 0.2, to 0.4; min and max stop it from overshooting.
    if (seconds <= 0.0f) return target;
    const float step = dt / seconds;
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}
}  // namespace

void GameSoundsController::Read(Fields& f) { f("playAmbience", playAmbience); }

void GameSoundsController::InitData() {
    settings = Resources::Load<GameSoundsSettings>(GameSoundsSettings::ResourcePath);
    // The handlers and Update use settings without a null check, so it must hold an object from
    // here on.
    if (!settings) settings = std::make_shared<GameSoundsSettings>();  // missing or bad: silence
    for (int i = 0; i < kLoops; ++i) {
        GameObject& holder = GameObject::Create(kLoopNames[i], &GetTransform());
        auto& source = holder.AddComponent<AudioSource>();
        source.SetPlayOnAwake(false);
        source.SetLoop(true);
        source.SetVolume(0.0f);
        loops[static_cast<std::size_t>(i)].source = RefTo(&source);
    }
    PubSubManager::RegisterListener<game::EarElementIFocusEvent>(FocusAction::Bind<&GameSoundsController::OnFocus>(this));
    PubSubManager::RegisterListener<game::EarElementCollectedEvent>(
        CollectedAction::Bind<&GameSoundsController::OnCollected>(this));
    PubSubManager::RegisterListener<game::SpawnVfxEvent>(VfxAction::Bind<&GameSoundsController::OnVfx>(this));
    PubSubManager::RegisterListener<game::EarLevelDoneEvent>(Action::Bind<&GameSoundsController::OnLevelDone>(this));
    PubSubManager::RegisterListener<game::EarLevelFailedEvent>(Action::Bind<&GameSoundsController::OnLevelFailed>(this));
}

void GameSoundsController::Start() {
    // The screens, their inactive parts too (pop-ups wait inactive).
    for (GameObject* root : TheWorld().Roots(GetGameObject().SceneHandle())) {
        // Only roots that carry a Canvas themselves are searched. The search happens once, so a
        // button, pop-up or hint created later gets no sound from here.
        if (!root->GetComponent<Canvas>()) continue;
        for (Button* b : root->GetComponentsInChildren<Button>(true)) {
            if (b->GetGameObject().GetComponent<fw::ButtonAudioController>()) continue;  // it has its own sound
            b->OnClick().Add(Action::Bind<&GameSoundsController::OnButtonClick>(this));
            buttons.push_back(RefTo(b));
        }
        // The present state is stored as the previous one, so a pop-up or hint already open at the
        // start stays silent until it opens again.
        for (UnlockInstrumentPopUp* p : root->GetComponentsInChildren<UnlockInstrumentPopUp>(true))
            popUps.emplace_back(RefTo(p), p->GetGameObject().ActiveInHierarchy());
        for (InstrumentHintController* h : root->GetComponentsInChildren<InstrumentHintController>(true))
            hints.emplace_back(RefTo(h), h->Showing() != game::InstrumentType::None);
    }
}

void GameSoundsController::OnDestroy() {
    PubSubManager::UnregisterListener<game::EarElementIFocusEvent>(FocusAction::Bind<&GameSoundsController::OnFocus>(this));
    PubSubManager::UnregisterListener<game::EarElementCollectedEvent>(
        CollectedAction::Bind<&GameSoundsController::OnCollected>(this));
    PubSubManager::UnregisterListener<game::SpawnVfxEvent>(VfxAction::Bind<&GameSoundsController::OnVfx>(this));
    PubSubManager::UnregisterListener<game::EarLevelDoneEvent>(Action::Bind<&GameSoundsController::OnLevelDone>(this));
    PubSubManager::UnregisterListener<game::EarLevelFailedEvent>(Action::Bind<&GameSoundsController::OnLevelFailed>(this));
    for (auto& b : buttons)
        if (Button* button = b.Get()) button->OnClick().Remove(Action::Bind<&GameSoundsController::OnButtonClick>(this));
    buttons.clear();
}

AudioSource* GameSoundsController::LoopSource(GameLoop loop) const {
    return loops[static_cast<std::size_t>(loop)].source.Get();
}

// ---------------------------------------------------------------- one-shots

float GameSoundsController::NextRandom() {
    // Its own sequence: drawing from the game's random source would change the game.
    randomState = randomState * 1664525u + 1013904223u;
    // With a 32-bit state this keeps the upper 24 bits, which a float holds exactly, so the result
    // runs from 0 to just below 1: a state of 0x80000000 gives 0.5.
    return static_cast<float>(randomState >> 8) / static_cast<float>(1u << 24);
}

// Keyed by the cue's address, so each cue has its own streak and must be passed by reference from
// settings; a copy would start a new one.
GameSoundsController::Combo& GameSoundsController::ComboOf(const SoundCue& cue) { return combos[&cue]; }

void GameSoundsController::Play(const SoundCue& cue) {
    if (!cue.sound) return;
    // The routine keeps a pointer across the wait, so the cue must outlive the delay. The cues
    // passed in this file live in settings.
    if (cue.delay > 0.0f) StartRoutine(PlayLater(&cue));
    else PlayNow(cue);
}

Routine GameSoundsController::PlayLater(const SoundCue* cue) {
    co_await WaitSeconds{cue->delay, true};
    PlayNow(*cue);
}

void GameSoundsController::PlayNow(const SoundCue& cue) {
    // A random point between the two ends: 0.9 and 1.1 with a draw of 0.5 give 1.0.
    float pitch = cue.pitch.x + (cue.pitch.y - cue.pitch.x) * NextRandom();
    if (cue.comboMax > 0 && cue.comboStep > 0.0f) {
        Combo& combo = ComboOf(cue);
        const double now = Time::UnscaledTime();
        // A play within comboWindow of the last one climbs a step, and a longer gap falls back to
        // 0. With a comboStep of 0.05 and a comboMax of 3, quick plays after a gap add 0, 0.05,
        // 0.1, 0.15 and then stay at 0.15.
        combo.steps = now - combo.lastTime <= cue.comboWindow ? std::min(combo.steps + 1, cue.comboMax) : 0;
        combo.lastTime = now;
        pitch += cue.comboStep * static_cast<float>(combo.steps);
    }
    AudioManager::PlaySfx(cue.sound, cue.volume, pitch);
}

void GameSoundsController::OnButtonClick() { Play(settings->buttonClick); }

void GameSoundsController::OnFocus(game::EarElementIFocusEvent e) {
    if (e.EarElementType == EarElementType::Wax) Play(settings->hookSquelch);
    else if (e.EarElementType == EarElementType::Hair) Play(settings->tweezersGrab);
}

void GameSoundsController::OnCollected(game::EarElementCollectedEvent e) {
    if (e.EarElementType == EarElementType::Wax) Play(settings->hookPop);
    else if (e.EarElementType == EarElementType::Hair) Play(settings->hairPluck);
    // Played for every kind, on top of the sound that wax or hair has of its own.
    Play(settings->collectTick);
}

void GameSoundsController::OnVfx(game::SpawnVfxEvent e) {
    if (e.VfxType == game::VfxType::PimpleHit) Play(settings->pimpleHurt);
    else if (e.VfxType == game::VfxType::PimpleExplosion) Play(settings->pimpleBurst);
}

void GameSoundsController::OnLevelDone() { Play(settings->levelWin); }

void GameSoundsController::OnLevelFailed() { Play(settings->levelFail); }

// ---------------------------------------------------------------- watching the state

void GameSoundsController::WatchInstrument(InstrumentStateController* current, bool active) {
    // Sounds for a different instrument and also for the same one switched off and on again, which
    // only lastInstrumentActive can tell.
    if (active && (current != lastInstrument.Get() || !lastInstrumentActive)) Play(settings->instrumentIn);
    if (current != lastInstrument.Get()) lastInstrument = RefTo(current);
    lastInstrumentActive = active;
}

void GameSoundsController::WatchPopUps() {
    // Bound by reference, so that setting wasOpen updates the stored entry. A pop-up that no
    // longer exists counts as closed.
    for (auto& [popUp, wasOpen] : popUps) {
        const UnlockInstrumentPopUp* p = popUp.Get();
        const bool open = p && p->GetGameObject().ActiveInHierarchy();
        if (open && !wasOpen) {
            Play(settings->popUp);
            Play(settings->unlock);
        }
        wasOpen = open;
    }
    for (auto& [hint, wasShowing] : hints) {
        const InstrumentHintController* h = hint.Get();
        const bool showing = h && h->Showing() != game::InstrumentType::None;
        // Only the step from nothing to something sounds; a hint that changes straight from one
        // instrument to another does not.
        if (showing && !wasShowing) Play(settings->hintPopUp);
        wasShowing = showing;
    }
}

void GameSoundsController::WatchPimples(bool laserTurn) {
    // The laser's pimple leaves without an event: the count of those left is
    // watched, during the laser's turn only (a failed level clears the count).
    if (laserTurn) {
        const int left = EarLevelManager::ElementsLeft(EarElementType::Pimple);
        // The first frame of a laser turn only records the count, as the stored one may be from an
        // earlier turn. Counts of 3, 3, 2 then tick once; losing two in one frame is also a single
        // tick.
        if (wasLaserTurn && left < pimplesLeft) Play(settings->collectTick);
        pimplesLeft = left;
    }
    wasLaserTurn = laserTurn;
}

float GameSoundsController::MeasureBrushSpeed(InstrumentStateController* brush) {
    const float dt = Time::DeltaTime();
    const SpeedResponse& response = settings->brushScrubSpeed;
    // The share of the gap to close this frame, made from dt so that the smoothing is the same at
    // any frame rate: a dt equal to the smoothing time gives 1 - 1/e, about 0.63. Without
    // smoothing the speed follows at once.
    const float k = response.smoothing > 0.0f ? 1.0f - std::exp(-dt / response.smoothing) : 1.0f;
    if (!brush) {
        // Settles to rest as smoothly as it rose, so the scrub's fade out is not cut short.
        hasLastTip = false;
        brushSpeed -= brushSpeed * k;
        // The decay alone only approaches zero. Update stops calling this once the speed is
        // exactly 0, so the tail is cut here.
        if (brushSpeed < 1e-3f) brushSpeed = 0.0f;
        return brushSpeed;
    }
    // The tip is what rubs the wall: both pushing in and turning move it.
    const Collider* tip = brush->sphereTrigger.Get();
    const glm::vec3 at = tip ? tip->GetTransform().Position() : brush->GetTransform().Position();
    // After a pause in brushing the first frame only stores the position; otherwise the jump from
    // the old spot would count as speed. A dt of 0 would divide by zero.
    if (hasLastTip && dt > 0.0f) {
        const float raw = glm::length(at - lastTip) / dt;
        brushSpeed += (raw - brushSpeed) * k;
    }
    lastTip = at;
    hasLastTip = true;
    return brushSpeed;
}

// Meant to be called every frame for each loop, also while it is not wanted, because the fade out
// advances only here. The ramp runs from 0 to 1 and scales the volume, while volumeFactor and
// pitch apply at once.
void GameSoundsController::FollowLoop(GameLoop which, const LoopCue& cue, bool wanted, float volumeFactor, float pitch) {
    Loop& loop = loops[static_cast<std::size_t>(which)];
    if (!wanted && !loop.started) return;  // most frames: silent and staying so
    AudioSource* source = loop.source.Get();
    if (!source) return;
    // Muting, like a missing clip, counts as not wanted: a playing loop fades out, and unmuting
    // later starts it again from silence.
    wanted = wanted && cue.sound && !AudioManager::IsMuted();
    // A loop wanted again during its fade out is still playing, so it skips this restart and its
    // ramp climbs from where it is, without a jump.
    if (wanted && !source->IsPlaying()) {
        loop.ramp = 0.0f;
        source->SetClip(cue.sound);
        source->SetVolume(0.0f);
        source->SetPitch(pitch);
        source->Play();
    }
    // Takes over what the source really does: if it is not playing after all, a loop still wanted
    // is started again on the next call.
    loop.started = source->IsPlaying();
    if (!loop.started) return;
    // Unscaled, so the fades keep their pace when game time is slowed or stopped.
    const float dt = Time::UnscaledDeltaTime();
    loop.ramp = Ramp(loop.ramp, wanted ? 1.0f : 0.0f, wanted ? cue.fadeIn : cue.fadeOut, dt);
    if (!wanted && loop.ramp <= 0.0f) {
        source->Stop();
        loop.started = false;
        return;
    }
    // For example, a cue volume of 0.5, a factor of 0.8 and a half-finished ramp give 0.2.
    source->SetVolume(cue.volume * volumeFactor * loop.ramp);
    source->SetPitch(pitch);
}

void GameSoundsController::Update() {
    const GameSoundsSettings& s = *settings;
    InstrumentStateController* current = EarLevelManager::CurrentInstrument();
    const bool active = current && current->GetGameObject().ActiveInHierarchy();
    WatchInstrument(current, active);
    WatchPopUps();

    const game::InstrumentType type = active ? current->Type() : game::InstrumentType::None;
    WatchPimples(type == game::InstrumentType::Laser);
    const IInstrumentMove* move = active ? current->MoveController() : nullptr;
    const bool brushing = type == game::InstrumentType::Brush && move && move->CanUpdate();
    // Once brushing ends, the speed is still measured, with no brush, until it has settled to 0,
    // so the scrub keeps following it while it fades.
    const float speed = brushing || brushSpeed > 0.0f ? MeasureBrushSpeed(brushing ? current : nullptr) : 0.0f;
    const float amount = s.brushScrubSpeed.Amount(speed);
    // Maps the speed's amount onto a range: 0 gives x, 1 gives y.
    const auto lerp = [amount](glm::vec2 range) { return range.x + (range.y - range.x) * amount; };
    FollowLoop(GameLoop::BrushScrub, s.brushScrub, brushing, lerp(s.brushScrubSpeed.volume),
               s.brushScrub.pitch * lerp(s.brushScrubSpeed.pitch));

    // The type is Laser only when current is set and active, so the check also guards the pointer.
    const auto* laser = type == game::InstrumentType::Laser ? dynamic_cast<const LaserCollectController*>(current->CollectBase()) : nullptr;
    const bool beam = laser && laser->LaserIsActive();
    FollowLoop(GameLoop::LaserHum, s.laserHum, beam, 1.0f, s.laserHum.pitch);
    // A true beam implies that laser is not null, so the order of this test matters.
    FollowLoop(GameLoop::LaserSizzle, s.laserSizzle, beam && laser->ElementVfxIsPlaying(), 1.0f, s.laserSizzle.pitch);

    // The ambience goes down and up with the covering fade.
    const Image* fade = fw::FadeGameManager::FadeImage();
    // A fade image with an alpha of 0.3 leaves 0.7 of the ambience; a missing or inactive one
    // leaves it whole.
    const float uncovered = fade && fade->GetGameObject().ActiveInHierarchy() ? 1.0f - std::clamp(fade->Alpha(), 0.0f, 1.0f) : 1.0f;
    // The fade changes only the volume factor, not whether the loop is wanted, so under a full
    // cover the ambience plays on silently and does not restart.
    FollowLoop(GameLoop::RoomAmbience, s.roomAmbience, playAmbience, uncovered, s.roomAmbience.pitch);
}

}  // namespace ec::game
