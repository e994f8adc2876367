// The Room's sound toggle, beside the vibration toggle: a tap mutes the sound
// service and saves the switch ("TMP_M"), the off icon shows exactly while
// muted (also when muted before the screen opened, or by someone else), and
// the Room's ambience stops and comes back with it.
#include <gtest/gtest.h>
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "framework/core/FenworkSaveKeys.h"
#include "framework/core/SaveManager.h"
#include "framework/services/audio/AudioManager.h"
#include "tests/support/RoomSceneSupport.h"

namespace ec::game {
namespace {

using fw::AudioManager;

class SoundToggle : public test::RoomScene {
protected:
    static Button& Toggle() { return ButtonAt("Canvas/Room Location Screen/Sound Toggle"); }
    static bool OffShown() { return Obj("Canvas/Room Location Screen/Sound Toggle/Off").ActiveSelf(); }
    static bool Saved() { return fw::SaveManager::Load<bool>(fw::FenworkSaveKeys::IsMuted, false); }
    static AudioSource& Ambience() { return *Obj("Game Sounds/Room Ambience").GetComponent<AudioSource>(); }
};

TEST_F(SoundToggle, ATapMutesSavesTheSwitchAndSilencesTheRoom) {
    OpenRoom();
    Frames(90);
    EXPECT_FALSE(OffShown());
    EXPECT_TRUE(Ambience().IsPlaying());
    EXPECT_GT(Ambience().Volume(), 0.0f);

    Toggle().Click();
    EXPECT_TRUE(AudioManager::IsMuted());
    EXPECT_TRUE(Saved());
    EXPECT_TRUE(OffShown());
    Frames(60);
    EXPECT_FALSE(Ambience().IsPlaying());

    Toggle().Click();
    EXPECT_FALSE(AudioManager::IsMuted());
    EXPECT_FALSE(Saved());
    EXPECT_FALSE(OffShown());
    Frames(2);
    EXPECT_TRUE(Ambience().IsPlaying());
}

TEST_F(SoundToggle, ShowsAMuteMadeBeforeItOpenedOrByAnotherHand) {
    AudioManager::Mute();
    OpenRoom();
    Frames(1);
    EXPECT_TRUE(Toggle().IsActiveAndEnabled());
    EXPECT_TRUE(OffShown());
    Frames(30);
    EXPECT_FALSE(Ambience().IsPlaying());
    AudioManager::UnMute();  // not through the toggle
    EXPECT_FALSE(OffShown());
}

}  // namespace
}  // namespace ec::game
