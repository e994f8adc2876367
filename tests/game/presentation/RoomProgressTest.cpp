// The Room over many levels, played as the bot plays it (Play, and Next on
// the pop-up), with the Ear location stood in for by the level's outcome:
// the pop-up before levels 4, 8 and 20 only, the patient rotation, the level
// starts reported; and a second run on the same data folder.
#include <gtest/gtest.h>
#include <filesystem>
#include <map>
#include <unistd.h>
#include <vector>
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "framework/core/SaveManager.h"
#include "framework/vibration/VibrationManager.h"
#include "game/presentation/SpawnCharactersManager.h"
#include "game/presentation/UIInstrumentType.h"
#include "game/progression/EarLevelManager.h"
#include "game/progression/InstrumentsManager.h"
#include "tests/support/RoomSceneSupport.h"

namespace ec::game {
namespace {


class RoomProgress : public test::RoomScene {
protected:
    // Plays the Room until the patient sits down (or the failed patient is
    // sent back); returns the instrument of the pop-up shown on the way, if any.
    InstrumentType PlayRoom() {
        InstrumentType unlocked = InstrumentType::None;
        const int focus = Count("FocusOnEarEvent");
        EXPECT_TRUE(RunUntil([] { return Clickable(Play()) || Clickable(Next()); }, 20.0f));
        if (Clickable(Next())) {
            for (Transform* t : Find("Canvas/Room Location Screen/Unlock Pop Up/Window/Icons")->Children())
                if (t->GetGameObject().ActiveSelf()) unlocked = t->GetGameObject().GetComponent<UIInstrumentType>()->Type();
            Next().Click();
            EXPECT_TRUE(RunUntil([] { return Clickable(Play()); }));
        }
        Play().Click();
        EXPECT_TRUE(RunUntil([&] { return Count("FocusOnEarEvent") > focus; }));
        Tweens::KillAll();  // what the location change does
        return unlocked;
    }
    std::filesystem::path DataDir() {
        return std::filesystem::temp_directory_path() / ("ec-room-" + std::to_string(::getpid()));
    }
    // A new run on the data folder: engine, store, launch initializers.
    void Relaunch(const std::filesystem::path& dir) {
        StartRun(dir);
    }
};

TEST_F(RoomProgress, TwentySixVisitsUnlockBeforeLevels4And8And20OnlyAndTheRotationGoesRound) {
    std::map<int, InstrumentType> unlocks;
    std::vector<std::string> patients;
    for (int level = 1; level <= 26; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        OpenRoom();
        ASSERT_EQ(EarLevelManager::UILevelIndex(), level);
        const InstrumentType unlocked = PlayRoom();
        if (unlocked != InstrumentType::None) unlocks[level] = unlocked;
        patients.push_back(ShownPatient() ? ShownPatient()->Name() : "none");
        CompleteLevel();
    }
    EXPECT_EQ(unlocks, (std::map<int, InstrumentType>{
                           {4, InstrumentType::Laser}, {8, InstrumentType::Hook}, {20, InstrumentType::Tweezers}}));
    EXPECT_TRUE(InstrumentsManager::AllInstrumentOpen());
    const std::vector<std::string> four{"Patient Tom", "Patient Mia", "Patient Bob", "Patient Zoe"};
    for (std::size_t i = 0; i < patients.size(); ++i) EXPECT_EQ(patients[i], four[i % 4]) << "level " << i + 1;

    // Level 1 starts once (Play); every later one twice (the Room reopening, then Play).
    std::map<int, int> starts;
    for (const auto& r : Reports("level_start")) ++starts[r["params"]["level"].get<int>()];
    EXPECT_EQ(starts[1], 1);
    for (int level = 2; level <= 26; ++level) EXPECT_EQ(starts[level], 2) << "level " << level;
    EXPECT_EQ(log::Count(log::Level::Error), 0);
}

TEST_F(RoomProgress, AFailedLevelIsPlayedAgainWithTheSamePatient) {
    OpenRoom();
    PlayRoom();
    FailLevel();
    OpenRoom();
    EXPECT_EQ(ShownPatient()->Name(), "Patient Tom");
    PlayRoom();
    EXPECT_EQ(Count("SpawnCharacterEvent"), 1);  // only the first Play called a patient in
    CompleteLevel();
    OpenRoom();
    EXPECT_EQ(ShownPatient()->Name(), "Patient Tom");  // the one treated, now happy
    PlayRoom();
    EXPECT_EQ(ShownPatient()->Name(), "Patient Mia");
}

TEST_F(RoomProgress, NothingOfTheRoomsScreenHangsOverTheZoomOntoTheEar) {
    // A new patient walking in after a cleared level, and the same one
    // straight away after a failed level.
    for (const bool failed : {false, true}) {
        SCOPED_TRACE(failed ? "after a failed level" : "after a cleared level");
        if (failed) FailLevel();
        OpenRoom();
        ASSERT_TRUE(RunUntil([] { return Clickable(Play()); }, 20.0f));
        EXPECT_TRUE(Obj("Canvas/All Locations Screen/Level Info Panel").ActiveInHierarchy());
        const int focus = Count("FocusOnEarEvent");
        Play().Click();
        ASSERT_TRUE(RunUntil([&] { return Count("FocusOnEarEvent") > focus; }));
        // Hidden in the frame of the event; the camera's swing starts 0.1 s later.
        EXPECT_FALSE(Obj("Canvas/Room Location Screen").ActiveInHierarchy());
        EXPECT_FALSE(Obj("Canvas/All Locations Screen/Level Info Panel").ActiveInHierarchy());
        Tweens::KillAll();
    }
}

TEST_F(RoomProgress, ASecondRunOnTheSameDataFolderGoesOnWithTheRotationProgressAndVibrationSetting) {
    const auto dir = DataDir();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Relaunch(dir);
    OpenRoom();
    PlayRoom();
    CompleteLevel();
    OpenRoom();
    ASSERT_TRUE(RunUntil([] { return Clickable(Play()); }));
    ButtonAt("Canvas/Room Location Screen/Vibration Toggle").Click();
    EXPECT_FALSE(fw::VibrationManager::CanVibrate());
    PlayRoom();  // the happy patient left, Mia walked in
    CompleteLevel();

    Relaunch(dir);
    OpenRoom();
    EXPECT_EQ(EarLevelManager::UILevelIndex(), 3);
    EXPECT_EQ(Spawner().CharacterIndexToSpawn(), 1);  // Mia's level was cleared, but the Room never saw her leave
    Frames(1);  // the Room's panel (and its toggle) is shown, and made, on the first frame
    EXPECT_FALSE(fw::VibrationManager::CanVibrate());
    EXPECT_TRUE(Obj("Canvas/Room Location Screen/Vibration Toggle/Off").ActiveSelf());
    EXPECT_NEAR(InstrumentsManager::GetNexInstrumentPercent(), 200.0f / 3.0f, 1e-4f);
    PlayRoom();
    EXPECT_EQ(ShownPatient()->Name(), "Patient Mia");
    engine.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ec::game
