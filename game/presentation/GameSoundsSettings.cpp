/*
 * Reads the sound settings, checks their values and loads their clips. GameSoundsSettings::Read
 * passes each named entry on to a cue or to the speed response; each of those reads its fields
 * first, then reports values out of range through Fail. Amount is the part used during play,
 * turning a measured speed into a position between two limits.
 */
#include "game/presentation/GameSoundsSettings.h"

#include <algorithm>
#include <cmath>
#include "engine/audio/AudioClip.h"
#include "engine/scene/Fields.h"

namespace ec::game {
namespace {

// Needed beside the range checks because comparisons with NaN are false, so `v < 0` and `v > 1`
// would both let it pass.
bool Finite(float v) { return std::isfinite(v); }

void CheckVolume(Fields& f, float v) {
    if (!Finite(v) || v < 0.0f || v > 1.0f) f.Fail("volume", "should be a number from 0 to 1");
}

void CheckSeconds(Fields& f, std::string_view field, float v) {
    if (!Finite(v) || v < 0.0f) f.Fail(field, "should be a number of seconds, 0 or more");
}

void CheckPitch(Fields& f, std::string_view field, glm::vec2 p) {
    if (!Finite(p.x) || !Finite(p.y) || p.x <= 0.0f || p.y <= 0.0f)
        f.Fail(field, "should hold pitches above 0");
}

// An empty path gives a null clip, which the player treats as a cue with no sound.
std::shared_ptr<AudioClip> LoadClip(const std::string& path) { return path.empty() ? nullptr : AudioClip::Load(path); }

}  // namespace

void SoundCue::Read(Fields& f) {
    f("clip", clip);
    f("volume", volume);
    f("pitch", pitch);
    f("delay", delay);
    f("comboStep", comboStep);
    f("comboMax", comboMax);
    f("comboWindow", comboWindow);
    CheckVolume(f, volume);
    CheckPitch(f, "pitch", pitch);
    // Equal ends are accepted and give a fixed pitch, apart from any combo steps.
    if (pitch.y < pitch.x) f.Fail("pitch", "should be [lowest, highest]");
    CheckSeconds(f, "delay", delay);
    CheckSeconds(f, "comboWindow", comboWindow);
    if (!Finite(comboStep) || comboStep < 0.0f) f.Fail("comboStep", "should be a pitch step, 0 or more");
    // 0 is valid and turns the combo off.
    if (comboMax < 0 || comboMax > kMaxComboSteps) f.Fail("comboMax", "should be a count from 0 to 64");
    sound = LoadClip(clip);
}

void LoopCue::Read(Fields& f) {
    f("clip", clip);
    f("volume", volume);
    f("pitch", pitch);
    f("fadeIn", fadeIn);
    f("fadeOut", fadeOut);
    CheckVolume(f, volume);
    // The single pitch fills both ends so that the check for ranges can serve here too.
    CheckPitch(f, "pitch", {pitch, pitch});
    CheckSeconds(f, "fadeIn", fadeIn);
    CheckSeconds(f, "fadeOut", fadeOut);
    sound = LoadClip(clip);
}

float SpeedResponse::Amount(float speed) const {
    // Covers limits that leave no span, where the division below would fail: with both at 2, a
    // speed of 2 gives 1 and 1.9 gives 0.
    if (maxSpeed <= minSpeed) return speed >= maxSpeed ? 1.0f : 0.0f;
    // With limits 0.5 and 2.5, a speed of 1.5 gives 0.5; speeds outside the limits stay at 0 or 1.
    return std::clamp((speed - minSpeed) / (maxSpeed - minSpeed), 0.0f, 1.0f);
}

void SpeedResponse::Read(Fields& f) {
    f("minSpeed", minSpeed);
    f("maxSpeed", maxSpeed);
    f("volume", volume);
    f("pitch", pitch);
    f("smoothing", smoothing);
    // Equal limits are reported as well, since they leave no span to scale over.
    if (!Finite(minSpeed) || !Finite(maxSpeed) || minSpeed < 0.0f || maxSpeed <= minSpeed)
        f.Fail("maxSpeed", "should be above minSpeed (both speeds 0 or more)");
    // Either end may be the larger, so a volume may also fall as speed rises; only the smaller is
    // tested against 0 and the larger against 1.
    if (!Finite(volume.x) || !Finite(volume.y) || std::min(volume.x, volume.y) < 0.0f || std::max(volume.x, volume.y) > 1.0f)
        f.Fail("volume", "should hold volume factors from 0 to 1");
    CheckPitch(f, "pitch", pitch);
    CheckSeconds(f, "smoothing", smoothing);
}

void GameSoundsSettings::Read(Fields& f) {
    f("buttonClick", buttonClick);
    f("popUp", popUp);
    f("hintPopUp", hintPopUp);
    f("unlock", unlock);
    f("instrumentIn", instrumentIn);
    f("hookSquelch", hookSquelch);
    f("hookPop", hookPop);
    f("tweezersGrab", tweezersGrab);
    f("hairPluck", hairPluck);
    f("collectTick", collectTick);
    f("pimpleHurt", pimpleHurt);
    f("pimpleBurst", pimpleBurst);
    f("levelWin", levelWin);
    f("levelFail", levelFail);
    f("brushScrub", brushScrub);
    f("laserHum", laserHum);
    f("laserSizzle", laserSizzle);
    f("roomAmbience", roomAmbience);
    f("brushScrubSpeed", brushScrubSpeed);
}

}  // namespace ec::game
