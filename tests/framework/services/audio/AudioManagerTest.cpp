// The sound service: its objects under the persistent holder, the saved mute
// switch and its notice, refused effects, music swapping sources with a
// cross-fade (also while muted, and muted during a fade), pause and resume,
// the click and pitch components, and what the loopback device hears.
#include <algorithm>
#include <cmath>
#include <vector>
#include <gtest/gtest.h>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "framework/core/FenworkCore.h"
#include "framework/core/FenworkSaveKeys.h"
#include "framework/core/SaveManager.h"
#include "framework/services/audio/AudioManager.h"
#include "framework/services/audio/AudioManagerBehaviour.h"
#include "framework/services/audio/ButtonAudioController.h"
#include "framework/services/audio/CustomAudioPitchController.h"
#include "tests/support/EngineFixture.h"

namespace ec::fw {
namespace {

class AudioManagerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Output goes to a buffer that the tests fetch through Heard, so they can measure what
        // would be audible without a sound card.
        AudioDevice::Configure(AudioOutput::Loopback);
        // Added before any launch, so the notice sent while the saved switch is restored counts as
        // the first.
        AudioManager::OnAudioStateChange().Add(Callable<void()>::Lambda(&notices, [this] { ++notices; }));
        FenworkCore::CreateManagersBehavioursHolder();
    }
    // Kept out of SetUp so that a test can first write a save or load a scene and then start the
    // service.
    void Launch() {
        AudioManager::Initialize();
        ASSERT_NE(AudioManager::Behaviour(), nullptr);
    }
    AudioManagerBehaviour& B() { return *AudioManager::Behaviour(); }
    AudioSource& Music(int i) { return *B().MusicAudioSource(i); }
    // Two seconds of a tone: longer than any fade here.
    std::shared_ptr<AudioClip> Track() {
        PcmData pcm;
        pcm.sampleRate = 8000;
        pcm.samples.resize(16000);
        // At 8000 samples a second, 0.2 radians per sample makes a tone of about 255 Hz. The peak
        // of 12000 is a little over a third of full 16-bit scale, loud enough to tell from
        // silence.
        for (std::size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = static_cast<std::int16_t>(12000.0 * std::sin(0.2 * static_cast<double>(i)));
        return std::make_shared<AudioClip>("Track", std::move(pcm));
    }
    float Heard(int frames = 2048) {
        // Two floats per frame, left and right. Rendering also moves playback on, so each call
        // hears the stretch after the previous one, and the largest absolute sample is returned.
        std::vector<float> out(static_cast<std::size_t>(frames) * 2);
        AudioDevice::Render(out.data(), frames);
        float peak = 0.0f;
        for (float f : out) peak = std::max(peak, std::fabs(f));
        return peak;
    }
    int notices = 0;
};

TEST_F(AudioManagerTest, LaunchMakesTheSourcesAndRestoresTheSwitch) {
    Launch();
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(AudioManager::IsMuted());
    // The fallback is the opposite of the expected value, so false can only come from the save:
    // the launch writes the switch even when none was stored.
    EXPECT_FALSE(SaveManager::Load<bool>(FenworkSaveKeys::IsMuted, true));
    GameObject* own = GameObject::Find("Audio Manager Behaviour");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetTransform().Parent(), FenworkCore::BehavioursHolder());
    EXPECT_NE(own->GetComponent<AudioSource>(), nullptr);
    ASSERT_NE(GameObject::Find("Music Audio Sources"), nullptr);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Music(i).GetGameObject().Name(), "Music Audio Source " + std::to_string(i + 1));
        EXPECT_TRUE(Music(i).Loop());
        EXPECT_FALSE(Music(i).PlayOnAwake());
        EXPECT_FALSE(Music(i).IsPlaying());
        EXPECT_EQ(Music(i).Volume(), AudioManagerBehaviour::DefaultMusicVolume);
    }
}

TEST_F(AudioManagerTest, ASavedMuteIsRestored) {
    // Stored before the launch, since the switch is read while the service starts.
    SaveManager::Save<bool>(FenworkSaveKeys::IsMuted, true);
    Launch();
    EXPECT_TRUE(AudioManager::IsMuted());
    EXPECT_EQ(Music(0).Volume(), 0.0f);
    EXPECT_EQ(Music(1).Volume(), 0.0f);
}

TEST_F(AudioManagerTest, EffectsAreRefusedWithoutASoundOrWhileMuted) {
    Launch();
    AudioSource& fx = *B().ThisAudioSource();
    AudioManager::PlaySfx(nullptr, 1.0f);
    EXPECT_EQ(fx.OneShotsPlayed(), 0);
    AudioManager::PlaySfx(AudioClip::Load("Audio/Click"), 1.0f);
    EXPECT_EQ(fx.OneShotsPlayed(), 1);
    EXPECT_GT(Heard(512), 0.05f);
    AudioManager::Mute();
    EXPECT_TRUE(SaveManager::Load<bool>(FenworkSaveKeys::IsMuted, false));
    // Renders 9600 frames, a fifth of a second at 48000 Hz, so that the click already playing has
    // died away before silence is measured.
    Heard(48000 / 5);
    AudioManager::PlaySfx(AudioClip::Load("Audio/Click"), 1.0f);
    EXPECT_EQ(fx.OneShotsPlayed(), 1);
    EXPECT_LT(Heard(), 1e-4f);
    // One notice from the launch and one from muting; playing or refusing an effect sends none.
    EXPECT_EQ(notices, 2);
}

TEST_F(AudioManagerTest, MusicSwapsSourcesAndCrossFades) {
    Launch();
    AudioManager::PlayMusic(Track(), 0.5f);
    EXPECT_EQ(B().ActiveMusicSourceIndex(), 1) << "the first track plays on the second source";
    EXPECT_TRUE(Music(1).IsPlaying());
    // Fifteen frames are 0.25 s of the 0.5 s fade. The new source has risen to half of 0.25 and
    // the old one has fallen to the same 0.125.
    Frames(15);  // a quarter second: halfway
    EXPECT_NEAR(Music(1).Volume(), 0.125f, 0.01f);
    EXPECT_NEAR(Music(0).Volume(), 0.125f, 0.01f);
    // Makes 35 frames in all, past the 30 of the fade, so the old source has reached zero and been
    // stopped.
    Frames(20);
    EXPECT_FLOAT_EQ(Music(1).Volume(), 0.25f);
    EXPECT_EQ(Music(0).Volume(), 0.0f);
    EXPECT_FALSE(Music(0).IsPlaying());
    EXPECT_GT(Heard(), 0.01f) << "the loopback hears the music";

    AudioManager::PlayMusic(Track(), 0.0f);
    EXPECT_EQ(B().ActiveMusicSourceIndex(), 0);
    EXPECT_FLOAT_EQ(Music(0).Volume(), 0.25f) << "no length: done in the first step";
    Frames(2);
    EXPECT_FALSE(Music(1).IsPlaying());
    AudioManager::PlayMusic(nullptr, 1.0f);
    EXPECT_EQ(B().ActiveMusicSourceIndex(), 0) << "no sound, no swap";
}

TEST_F(AudioManagerTest, MutingDuringMusicSilencesWithoutStopping) {
    Launch();
    AudioManager::PlayMusic(Track(), 0.1f);
    // Ten frames outlast the 0.1 s fade, so muting meets music at rest; the next test covers
    // muting in the middle of a fade.
    Frames(10);
    AudioManager::Mute();
    EXPECT_EQ(Music(0).Volume(), 0.0f);
    EXPECT_EQ(Music(1).Volume(), 0.0f);
    EXPECT_TRUE(Music(1).IsPlaying());
    // This first block is thrown away, so that only output well after the mute is measured.
    Heard(512);
    EXPECT_LT(Heard(), 1e-4f);
    AudioManager::UnMute();
    EXPECT_EQ(Music(0).Volume(), 0.25f);
    // Unmuting sets both sources to the default volume, also the idle one that the fade had taken
    // down to zero.
    EXPECT_EQ(Music(1).Volume(), 0.25f);
}

TEST_F(AudioManagerTest, MutingDuringAFadeIsOverriddenByTheFadeUntilItEnds) {
    Launch();
    AudioManager::PlayMusic(Track(), 1.0f);
    Frames(30);
    AudioManager::Mute();
    EXPECT_EQ(Music(0).Volume(), 0.0f);
    EXPECT_EQ(Music(1).Volume(), 0.0f);
    // The next step of the fade writes the volumes again: after 31 of 60 frames the new source is
    // at about 0.129, above the 0.1 asked for.
    Frames(1);
    EXPECT_GT(Music(1).Volume(), 0.1f) << "the fade keeps the volume it sampled at its start";
    Frames(40);
    EXPECT_FLOAT_EQ(Music(1).Volume(), 0.25f);
    EXPECT_FALSE(Music(0).IsPlaying());
    EXPECT_TRUE(AudioManager::IsMuted());
}

TEST_F(AudioManagerTest, AFadeStartedMutedStaysSilentAndStopsTheOldSource) {
    Launch();
    AudioManager::PlayMusic(Track(), 0.0f);
    Frames(2);
    AudioManager::Mute();
    // The fade lasts 12 frames and the loop watches 20, checking after each one, so even a single
    // audible step would be caught.
    AudioManager::PlayMusic(Track(), 0.2f);
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        EXPECT_EQ(Music(0).Volume(), 0.0f);
        EXPECT_EQ(Music(1).Volume(), 0.0f);
    }
    EXPECT_FALSE(Music(1).IsPlaying());
    EXPECT_TRUE(Music(0).IsPlaying());
}

TEST_F(AudioManagerTest, TheLatestTrackIsHeardWhenOverlappingFadesEnd) {
    // A later fade shorter, then longer, than the one it interrupts; the second
    // case starts over what the first left playing.
    struct Case {
        float first, second;
    };
    Launch();
    for (const Case c : {Case{1.0f, 0.2f}, Case{0.2f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        auto older = Track(), latest = Track();
        AudioManager::PlayMusic(older, c.first);
        Frames(6);
        // The older track has been rising for 0.1 s: about 0.025 in the first case, 0.125 in the
        // second. That level, not the full volume, is where its fade out has to begin.
        const float outgoingAt = Music(1).Volume();
        AudioManager::PlayMusic(latest, c.second);
        Frames(1);
        EXPECT_LE(Music(1).Volume(), outgoingAt) << "the interrupted track fades from where it was, never jumps up";
        // With the frame above this makes 71, more than either fade needs, so a leftover step of
        // the interrupted fade would also have shown its effect.
        Frames(70);
        // Two swaps bring the index back to where it was, so the latest track ends on source 0 in
        // both cases.
        ASSERT_EQ(B().ActiveMusicSourceIndex(), 0);
        EXPECT_TRUE(Music(0).IsPlaying());
        EXPECT_EQ(Music(0).Clip(), latest);
        EXPECT_FLOAT_EQ(Music(0).Volume(), 0.25f);
        EXPECT_FALSE(Music(1).IsPlaying());
        EXPECT_GT(Heard(), 0.01f);
    }
}

TEST_F(AudioManagerTest, PauseAndResumeTheActiveTrackAndMuteUnpauses) {
    Launch();
    // A fade of no length reaches full volume at once, so the pause can be tested without running
    // frames.
    AudioManager::PlayMusic(Track(), 0.0f);
    AudioManager::PauseMusic();
    EXPECT_TRUE(Music(1).IsPaused());
    AudioManager::ResumeMusic();
    EXPECT_TRUE(Music(1).IsPlaying());
    AudioManager::PauseMusic();
    AudioManager::Mute();
    EXPECT_TRUE(Music(1).IsPlaying()) << "setting the switch leaves the active source unpaused";
}

TEST_F(AudioManagerTest, SoundSurvivesASceneLoad) {
    WriteAsset("scenes/Test Scene A", {{"name", "Test Scene A"}, {"objects", nlohmann::json::array()}});
    WriteAsset("scenes/Test Scene B", {{"name", "Test Scene B"}, {"objects", nlohmann::json::array()}});
    ASSERT_TRUE(SceneManager::LoadNow(0));
    Launch();
    AudioManager::PlayMusic(Track(), 0.0f);
    SceneManager::LoadScene(1);
    Frames(3);
    // The behaviour hangs under the persistent holder and not in the scene, so the change leaves
    // it and its playing source alone.
    ASSERT_NE(AudioManager::Behaviour(), nullptr);
    EXPECT_TRUE(Music(1).IsPlaying());
}

TEST_F(AudioManagerTest, TheButtonClickPlaysItsSound) {
    Launch();
    GameObject& obj = GameObject::Create("Play");
    auto& button = obj.AddComponent<Button>();
    auto& click = obj.AddComponent<ButtonAudioController>();
    click.SetAudioClip(AudioClip::Load("Audio/Click"));
    button.Click();
    EXPECT_EQ(B().ThisAudioSource()->OneShotsPlayed(), 1);
    EXPECT_EQ(button.OnClick().Count(), 1u);
    // Only the controller component is destroyed and the button stays. Its listener is gone once
    // the next frame has carried out the removal.
    GameObject::Destroy(click);
    Frames(1);
    EXPECT_EQ(button.OnClick().Count(), 0u);
    button.Click();
    EXPECT_EQ(B().ThisAudioSource()->OneShotsPlayed(), 1) << "a removed controller leaves no listener";
}

TEST_F(AudioManagerTest, PitchRisesPerPlayWithinItsRangeAndSinksOverTime) {
    Launch();
    GameObject& obj = GameObject::Create("Combo");
    auto& source = obj.AddComponent<AudioSource>();
    auto& pitch = obj.AddComponent<CustomAudioPitchController>();
    pitch.audioSource = RefTo(&source);
    pitch.audioClip = AudioClip::Load("Audio/Pop");
    pitch.startPitch = 1.0f;
    pitch.minPitch = 1.0f;
    pitch.maxPitch = 1.5f;
    pitch.pitchIncrementStep = 0.1f;
    // No sinking for now, so the values below depend on the number of plays alone.
    pitch.pitchDecrementSpeed = 0.0f;
    Frames(1);
    // The five plays sound at 1.0, 1.1, 1.2, 1.3 and 1.4, and the last step leaves 1.5, the upper
    // limit, which the sixth play cannot exceed.
    for (int i = 0; i < 5; ++i) pitch.PlayEffect();
    EXPECT_FLOAT_EQ(pitch.CurrentPitch(), 1.5f);
    EXPECT_FLOAT_EQ(source.Pitch(), 1.4f) << "each play uses the pitch before its step";
    pitch.PlayEffect();
    EXPECT_FLOAT_EQ(pitch.CurrentPitch(), 1.5f);
    EXPECT_EQ(source.OneShotsPlayed(), 6);

    AudioManager::Mute();
    pitch.SetCurrentPitch(1.0f);
    pitch.PlayEffect();
    EXPECT_EQ(source.OneShotsPlayed(), 6) << "muted: silent";
    EXPECT_FLOAT_EQ(pitch.CurrentPitch(), 1.1f) << "muted: the pitch still rises";

    // Sinking is per second: 60 frames take 0.06 off 1.1 and leave 1.04. Two more seconds would
    // reach 0.92, but the lower limit holds it at 1.0.
    pitch.pitchDecrementSpeed = 0.06f;
    Frames(60);
    EXPECT_NEAR(pitch.CurrentPitch(), 1.04f, 1e-3f);
    Frames(120);
    EXPECT_FLOAT_EQ(pitch.CurrentPitch(), 1.0f);
}

}  // namespace
}  // namespace ec::fw
