// The game's sounds as the trace shows them, in a small Ear location without
// a sound device: each event plays its cue (quick collections climbing in
// pitch, the fail sting after its delay), the screens' buttons click, muted
// plays nothing, the brush scrub rises with the brush's speed, and the
// laser's hum and sizzle follow its beam.
#include <string>
#include <vector>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "framework/core/FenworkCore.h"
#include "framework/core/PubSubManager.h"
#include "framework/services/audio/AudioManager.h"
#include "framework/services/audio/ButtonAudioController.h"
#include "game/ear/instruments/LaserCollectController.h"
#include "game/ear/levels/EarElementController.h"
#include "game/presentation/GameSoundsController.h"
#include "tests/support/InstrumentSceneSupport.h"

namespace ec::game::test {
namespace {
using game::EarElementType;

// Gives the tests a way to hear without a device: plays are read back from the captured trace
// lines of kind "audio", by their "op" and "clip". The helpers read everything captured since the
// last clear, so a test that wants only the newest sounds clears the capture first.
class GameSounds : public InstrumentScene {
protected:
    void SetUp() override {
        InstrumentScene::SetUp();
        AudioDevice::Configure(AudioOutput::Off);  // as headless runs
        fw::FenworkCore::CreateManagersBehavioursHolder();
        fw::AudioManager::Initialize();
    }
    // The sounds' object, made after the scene so that it finds its buttons.
    GameSoundsController& AddSounds() {
        auto& c = GameObject::Create("Game Sounds").AddComponent<GameSoundsController>();
        // By the end of this frame the buttons have been looked up; a button added later makes no
        // click, as the button test shows.
        Frames(1);
        return c;
    }
    static std::vector<json> AudioLines(const std::string& op) {
        std::vector<json> out;
        for (const json& l : trace::Captured())
            if (l.value("kind", "") == "audio" && l.value("op", "") == op) out.push_back(l);
        return out;
    }
    static std::vector<std::string> OneShots() {
        std::vector<std::string> out;
        // Keeps the order of playing, so comparing the list checks the sequence as well as the
        // clips. Each one-shot line must have a "clip", since a const json is not given missing
        // keys.
        for (const json& l : AudioLines("oneShot")) out.push_back(l["clip"]);
        return out;
    }
    static int Lines(const std::string& op, const std::string& clip) {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const json& l : AudioLines(op)) n += l["clip"] == clip;
        return n;
    }
};

TEST_F(GameSounds, EachEventPlaysItsCue) {
    // No elements in the ear, so the published events are the only source of cues.
    LoadScene({"Brush"}, json::array());
    // The expected clips are taken from the settings in use, so choosing another sound does not
    // break the test.
    const GameSoundsSettings& s = AddSounds().Settings();
    using Publish = std::function<void()>;
    // One row of the table: a name for the failure message, the action, and the clips it must
    // play, in order.
    struct Case {
        const char* what;
        Publish publish;
        std::vector<std::string> clips;
    };
    // Makes the action for a row without running it. The type is captured by value, because the
    // parameter is gone by the time the row is played.
    const auto collected = [](EarElementType t) { return [t] { fw::PubSubManager::Publish(game::EarElementCollectedEvent{t}); }; };
    const auto focus = [](EarElementType t) {
        return [t] {
            game::EarElementIFocusEvent e;
            e.EarElementType = t;
            fw::PubSubManager::Publish(e);
        };
    };
    const auto vfx = [](game::VfxType t) { return [t] { fw::PubSubManager::Publish(game::SpawnVfxEvent{t, {}, {}}); }; };
    const Case cases[] = {
        {"debris collected", collected(EarElementType::Debris), {s.collectTick.clip}},
        {"wax collected", collected(EarElementType::Wax), {s.hookPop.clip, s.collectTick.clip}},
        {"hair collected", collected(EarElementType::Hair), {s.hairPluck.clip, s.collectTick.clip}},
        {"wax in focus", focus(EarElementType::Wax), {s.hookSquelch.clip}},
        {"hair in focus", focus(EarElementType::Hair), {s.tweezersGrab.clip}},
        {"pimple hurt", vfx(game::VfxType::PimpleHit), {s.pimpleHurt.clip}},
        {"pimple burst", vfx(game::VfxType::PimpleExplosion), {s.pimpleBurst.clip}},
        {"level done", [] { fw::PubSubManager::Publish(game::EarLevelDoneEvent{}); }, {s.levelWin.clip}},
    };
    for (const Case& c : cases) {
        // Cleared before each row, so that a row is compared with its own sounds only. No frame
        // runs before the comparison, so these cues have to play during the publish itself; a
        // missing, extra or swapped clip fails.
        trace::ClearCaptured();
        c.publish();
        EXPECT_EQ(OneShots(), c.clips) << c.what;
    }

    // The sting waits for the burst's splat.
    trace::ClearCaptured();
    fw::PubSubManager::Publish(game::EarLevelFailedEvent{});
    // Brackets the delay by two frames on each side. A delay of 0.5 s, for example, is 30 frames:
    // still silent after 28, played by 32.
    Frames(static_cast<int>(s.levelFail.delay * 60) - 2);
    EXPECT_TRUE(OneShots().empty());
    Frames(4);
    EXPECT_EQ(OneShots(), std::vector<std::string>{s.levelFail.clip});

    // Quick collections climb a step each, and start over after a pause.
    trace::ClearCaptured();
    for (int i = 0; i < 3; ++i) {
        fw::PubSubManager::Publish(game::EarElementCollectedEvent{EarElementType::Debris});
        // 0.1 s between collections, quick enough to count as one run.
        Frames(6);
    }
    // Six frames more than the combo window, on top of the six already run since the third
    // collection, so the pause is clearly longer than the window.
    Frames(static_cast<int>(s.collectTick.comboWindow * 60) + 6);
    fw::PubSubManager::Publish(game::EarElementCollectedEvent{EarElementType::Debris});
    const auto ticks = AudioLines("oneShot");
    // An ASSERT, because the ticks are indexed up to 3 below.
    ASSERT_EQ(ticks.size(), 4u);
    for (int i = 1; i < 3; ++i)
        EXPECT_GT(ticks[i]["pitch"].get<float>() - ticks[i - 1]["pitch"].get<float>(), 0.8f * s.collectTick.comboStep);
    // Back to the tick's upper pitch limit or below, so nothing of the climb is left.
    EXPECT_LE(ticks[3]["pitch"].get<float>(), s.collectTick.pitch.y);

    EXPECT_FALSE(AudioDevice::IsAudible());
    EXPECT_EQ(log::Count(log::Level::Warn) + log::Count(log::Level::Error), 0) << "silent without a device, and quiet";
}

TEST_F(GameSounds, TheScreensButtonsClickAndMutedPlaysNothing) {
    LoadScene({"Brush"}, json::array());
    GameObject& canvas = Find("Canvas");
    GameObject& shown = GameObject::Create("Shown", &canvas.GetTransform());
    GameObject& hidden = GameObject::Create("Hidden", &canvas.GetTransform());
    GameObject& own = GameObject::Create("Own Sound", &canvas.GetTransform());
    auto& hiddenButton = hidden.AddComponent<Button>();
    // Inactive before the sounds' object looks for buttons, so this proves that inactive ones are
    // found as well.
    hidden.SetActive(false);  // a pop-up's button, waiting inactive
    own.AddComponent<Button>();
    // A button that brings its own sound must be left out of the general click, or one press would
    // play two clips.
    own.AddComponent<fw::ButtonAudioController>().SetAudioClip(AudioClip::Load("Audio/Pop"));
    // The position of this call is part of the test: the two buttons above exist when it runs, the
    // one below does not.
    const GameSoundsSettings& s = AddSounds().Settings();

    shown.AddComponent<Button>();  // made after the screens were looked at: not heard
    shown.GetComponent<Button>()->Click();
    EXPECT_TRUE(OneShots().empty());
    hidden.SetActive(true);
    hiddenButton.Click();
    own.GetComponent<Button>()->Click();
    EXPECT_EQ(OneShots(), (std::vector<std::string>{s.buttonClick.clip, "Audio/Pop"})) << "one sound per click";

    // The two clicks above are dropped from the capture, so anything found below was played while
    // muted.
    trace::ClearCaptured();
    fw::AudioManager::Mute();
    hiddenButton.Click();
    fw::PubSubManager::Publish(game::EarElementCollectedEvent{EarElementType::Wax});
    fw::PubSubManager::Publish(game::EarLevelDoneEvent{});
    // Also gives a sound started a frame late the chance to show up.
    Frames(2);
    EXPECT_TRUE(AudioLines("oneShot").empty()) << "a muted play is not played, so not traced";
}

TEST_F(GameSounds, TheBrushScrubStartsWithTheBrushAndRisesWithItsSpeed) {
    LoadScene({"Brush"}, json::array({Element("Debris", 180, 2.6f)}));
    GameSoundsController& sounds = AddSounds();
    const std::string clip = sounds.Settings().brushScrub.clip;
    ASSERT_TRUE(PlayTurn("Brush"));
    Frames(2);
    // The same source is kept for the whole test, and the checks after muting rely on it being
    // reused and not replaced.
    AudioSource& scrub = *sounds.LoopSource(GameLoop::BrushScrub);
    EXPECT_TRUE(scrub.IsPlaying());
    // The loop is started with the instrument and not with the movement; speed then changes only
    // its volume and pitch.
    EXPECT_EQ(Lines("play", clip), 1);
    EXPECT_NEAR(scrub.Volume(), 0.0f, 1e-3f) << "a brush at rest is silent";

    // Turning: the tip sweeps the wall, faster with a bigger drag.
    struct Heard {
        float speed, volume, pitch;
    };
    // Copies of the values at each drag, since the source itself holds only the latest ones.
    std::vector<Heard> heard;
    for (float drag : {4.0f, 12.0f, 40.0f}) {
        Touch({drag, 0});
        // Half a second at each speed, so that the smoothed sound can settle before it is read.
        Frames(30);
        heard.push_back({sounds.BrushSpeed(), scrub.Volume(), scrub.Pitch()});
    }
    // Compares each drag with the one before, so only the order is fixed and the exact curve can
    // be tuned freely.
    for (std::size_t i = 1; i < heard.size(); ++i) {
        EXPECT_GT(heard[i].speed, heard[i - 1].speed);
        EXPECT_GT(heard[i].volume, heard[i - 1].volume) << "louder";
        EXPECT_GT(heard[i].pitch, heard[i - 1].pitch) << "brighter";
    }
    // The volume in the settings is the ceiling, even for the biggest drag.
    EXPECT_LE(heard.back().volume, sounds.Settings().brushScrub.volume);

    Release();
    fw::AudioManager::Mute();
    // The stop is not immediate: the loop gets half a second to fade before it must have ended.
    Frames(30);
    EXPECT_FALSE(scrub.IsPlaying()) << "muted: the loop fades out and stops";
    fw::AudioManager::UnMute();
    Frames(2);
    EXPECT_TRUE(scrub.IsPlaying());
    // Counted over the whole test, with no clear in between: one start with the brush, one after
    // unmuting, and a single stop for the mute.
    EXPECT_EQ(Lines("play", clip), 2);
    EXPECT_EQ(Lines("stop", clip), 1);
}

TEST_F(GameSounds, TheLaserHumsWhileItsBeamIsOnAndSizzlesOnAPimple) {
    // The pimple where the beam lands after a sweep (as in the laser's own tests).
    LoadScene({"Laser"}, {Element("Pimple", -9, 1.0f, "Pimple 1"), Element("Pimple", 180, 2.0f, "Pimple 2")});
    GameSoundsController& sounds = AddSounds();
    const GameSoundsSettings& s = sounds.Settings();
    ASSERT_TRUE(PlayTurn("Laser"));
    AudioSource& hum = *sounds.LoopSource(GameLoop::LaserHum);
    AudioSource& sizzle = *sounds.LoopSource(GameLoop::LaserSizzle);
    // Taking up the laser is not enough to make it hum; the beam needs a touch.
    Frames(2);
    EXPECT_FALSE(hum.IsPlaying());

    auto& laser = Get<LaserCollectController>("Instruments/Laser");
    Touch({0, 40});
    Frames(2);
    EXPECT_TRUE(hum.IsPlaying());
    EXPECT_FALSE(sizzle.IsPlaying()) << "on the ear";
    // Waits at most 600 frames, 10 s, for the beam to hold on the pimple, and fails rather than
    // hang if it never does.
    ASSERT_TRUE(FramesUntil([&] { return laser.IsLocked(); }, 600));
    // The sounds follow the laser's state, so they get two frames to catch up with the lock.
    Frames(2);
    EXPECT_TRUE(sizzle.IsPlaying());

    auto& pimple = Get<EarElementController>("Levels/Level 1/Pimple 1");
    // Cleared after the loops have started, so the tick counted below belongs to this pimple and
    // the stop counted at the end to the release.
    trace::ClearCaptured();
    ASSERT_TRUE(FramesUntil([&] { return pimple.IsCollected(); }, 600));
    Frames(2);
    EXPECT_EQ(Lines("oneShot", s.collectTick.clip), 1) << "the laser's pimple is collected too";
    Release();
    // Time for both loops to fade out; the hum must have stopped once and not again and again
    // while fading.
    Frames(30);
    EXPECT_FALSE(hum.IsPlaying());
    EXPECT_FALSE(sizzle.IsPlaying());
    EXPECT_EQ(Lines("stop", s.laserHum.clip), 1);
}

}  // namespace
}  // namespace ec::game::test
