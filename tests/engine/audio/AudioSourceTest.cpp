// Sound output: the loopback device renders what sources play (and silence at
// volume 0), a run without a device is silent with one info line, and play
// state and timing are the same with or without sound.
#include <algorithm>
#include <cmath>
#include <vector>
#include <gtest/gtest.h>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/scene/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace ec {
namespace {

// Checks sources by what they render and, in the tests without sound, by the state and time they
// report. On the loopback device nothing advances by itself: Peak pulls a number of stereo frames
// out of the mixer and returns the loudest sample, so each call both measures the output and moves
// playback on. The Loopback fixture selects that device and skips its tests where there is none.
// The SilentAudio tests move time with engine frames of 1/60 s instead.
float Peak(int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    AudioDevice::Render(out.data(), frames);
    float peak = 0.0f;
    for (float f : out) peak = std::max(peak, std::fabs(f));
    return peak;
}

std::shared_ptr<AudioClip> Tone(float seconds, int rate = 48000) {
    PcmData pcm;
    pcm.sampleRate = rate;
    pcm.samples.resize(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] = static_cast<std::int16_t>(16000.0 * std::sin(static_cast<double>(i) * 0.05));
    return std::make_shared<AudioClip>("Tone", std::move(pcm));
}

class Loopback : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AudioDevice::Configure(AudioOutput::Loopback);
        // A skip in SetUp also skips the test body, so the tests below can count on a device that
        // renders.
        if (!AudioDevice::IsAudible()) GTEST_SKIP() << "this OpenAL has no loopback device";
    }
};

TEST_F(Loopback, WhatPlaysIsRenderedAndVolumeZeroIsSilence) {
    auto& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
    source.SetClip(Tone(1.0f));
    source.SetLoop(true);
    // A clip that is set but not yet played must give exact silence, so the comparison needs no
    // tolerance.
    EXPECT_EQ(Peak(512), 0.0f);
    source.Play();
    // The baseline for the half-volume check below, which allows a tenth of this value either way.
    const float loud = Peak(1024);
    EXPECT_GT(loud, 0.1f);
    source.SetVolume(0.5f);
    Peak(256);  // let the gain settle
    EXPECT_NEAR(Peak(1024), loud * 0.5f, loud * 0.1f);
    source.SetVolume(0.0f);
    // Rendered and thrown away, as after each later change that silences the source: the level may
    // still be falling in these frames, and they would spoil the next reading.
    Peak(256);
    EXPECT_LT(Peak(1024), 1e-4f);
    source.SetVolume(1.0f);
    source.Pause();
    Peak(256);
    EXPECT_LT(Peak(1024), 1e-4f);
    source.UnPause();
    EXPECT_GT(Peak(1024), 0.1f);
    source.Stop();
    Peak(256);
    EXPECT_LT(Peak(1024), 1e-4f);
}

TEST_F(Loopback, OneShotsPlayBesideTheClipAndEnd) {
    auto& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
    auto click = AudioClip::Load("Audio/Click");
    ASSERT_NE(click, nullptr);
    source.PlayOneShot(click, 1.0f);
    source.PlayOneShot(click, 0.5f);
    // Nothing has been rendered since the two calls, so neither one-shot can have ended yet.
    EXPECT_EQ(AudioDevice::Backend()->ActiveOneShots(), 2);
    EXPECT_GT(Peak(256), 0.05f);
    Peak(48000 / 10);  // 100 ms: longer than the click
    EXPECT_EQ(AudioDevice::Backend()->ActiveOneShots(), 0);
    // Counts the plays started, so it stays at 2 after both have ended.
    EXPECT_EQ(source.OneShotsPlayed(), 2);
    EXPECT_FALSE(source.IsPlaying()) << "one-shots are not the source's clip";
}

TEST_F(Loopback, ManyOneShotsReuseAFixedPool) {
    auto& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
    auto pop = AudioClip::Load("Audio/Pop");
    // No rendering happens in between, so no voice is freed by a sound ending. The active count
    // must stop at the pool size however many are asked for.
    for (int i = 0; i < 100; ++i) source.PlayOneShot(pop, 0.1f);
    EXPECT_EQ(AudioDevice::Backend()->ActiveOneShots(), AudioDevice::kOneShotVoices);
}

using SilentAudio = test::EngineFixture;

TEST_F(SilentAudio, NoDeviceMeansOneInfoLineAndNoError) {
    AudioDevice::Configure(AudioOutput::System);
    // Counting starts after Configure, so the one line has to come from using the sources. Two
    // sources play, one a clip and one a one-shot, and still only a single line may appear.
    log::ResetCounts();
    auto& a = GameObject::Create("A").AddComponent<AudioSource>();
    auto& b = GameObject::Create("B").AddComponent<AudioSource>();
    a.SetClip(AudioClip::Load("Audio/Pop"));
    a.Play();
    b.PlayOneShot(AudioClip::Load("Audio/Click"));
    Frames(3);
    EXPECT_EQ(log::Count(log::Level::Error), 0);
    EXPECT_EQ(log::Count(log::Level::Warn), 0);
    // With a real device (a developer's machine) there is nothing to report.
    EXPECT_EQ(log::Count(log::Level::Info), AudioDevice::IsAudible() ? 0 : 1);
}

TEST_F(SilentAudio, PlayStateAndTimingWithoutSound) {
    AudioDevice::Configure(AudioOutput::Off);
    auto& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
    source.SetClip(Tone(0.1f));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // Five frames are 0.083 s, still inside the 0.1 s clip; the two after them make 0.117 s, past
    // its end.
    Frames(5);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 5.0f / 60.0f, 1e-4f);
    Frames(2);
    EXPECT_FALSE(source.IsPlaying()) << "a 0.1 s sound ends after 0.1 s";
    source.SetPitch(2.0f);
    source.SetLoop(true);
    source.Play();
    // Nine frames at pitch 2 use up 9/60 x 2 = 0.3 s of sound, three whole rounds of the clip, so
    // the expected position is about 0.
    Frames(9);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), std::fmod(9.0f / 30.0f, 0.1f), 1e-3f);
    source.Pause();
    Frames(3);
    EXPECT_TRUE(source.IsPaused());
    source.GetGameObject().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_FALSE(source.IsPlaying()) << "an inactive source does not play";
}

TEST_F(SilentAudio, PlaysAreTraced) {
    AudioDevice::Configure(AudioOutput::Off);
    auto& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
    source.PlayOneShot(AudioClip::Load("Audio/Click"), 0.5f);
    bool found = false;
    // Captured lines of other kinds need not have these keys. Reading them with a default lets the
    // search pass over such lines without an exception.
    for (const auto& line : trace::Captured())
        if (line.value("kind", "") == "audio" && line.value("op", "") == "oneShot" && line.value("clip", "") == "Audio/Click" &&
            line.value("object", "") == "Speaker")
            found = true;
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace ec
