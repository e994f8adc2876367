// The authored Room scene: a fresh Room, the Room after a completed and after
// a failed level, and the patient's trip to the ear, as the player sees them
// (patient, spot light, turning chair, Play button) and as the trace reports
// them (events, fades, analytics).
#include <gtest/gtest.h>
#include <cmath>
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/SaveManager.h"
#include "game/core/SaveKeys.h"
#include "game/presentation/CharacterAnimationsController.h"
#include "game/presentation/SpawnCharactersManager.h"
#include "game/presentation/SpotLightRangeAnimation.h"
#include "game/progression/EarLevelManager.h"
#include "tests/support/RoomSceneSupport.h"

namespace ec::game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class Room : public test::RoomScene {
protected:
    static Light& Spot() { return *Obj("Lights/Spot Light").GetComponent<Light>(); }
    static float ChairYaw() { return Obj("Room/Chair").GetTransform().EulerAngles().y; }
    static int StateOf(GameObject& patient) { return patient.GetComponent<Animator>()->GetInteger(CharacterAnimationsController::State); }
    static std::string StateNameOf(GameObject& patient) { return std::string(patient.GetComponent<Animator>()->CurrentStateName()); }
    static float YawNear0(float yaw) { return yaw > 180.0f ? yaw - 360.0f : yaw; }
};

TEST_F(Room, AFreshRoomWaitsForPlayThenThePatientWalksInSitsAndTheGameGoesToTheEar) {
    OpenRoom();
    EXPECT_EQ(ShownPatient(), nullptr);
    EXPECT_FLOAT_EQ(Spot().range, 0.1f);
    EXPECT_NEAR(YawNear0(ChairYaw()), -140.0f, 0.01f);
    Frames(59);
    EXPECT_NEAR(YawNear0(ChairYaw()), -140.0f, 0.01f);  // turns after 1 s
    Frames(3);
    EXPECT_GT(std::abs(YawNear0(ChairYaw()) + 140.0f), 0.001f);

    // Camera 0.5 + 1.5 s, panel 0.5 + 0.5 s, then the count opens Play (0.3 s pop-in).
    const double clickable = TimeUntil([] { return Clickable(Play()); });
    EXPECT_NEAR(clickable + 62 * kFrame, 3.3, 3 * kFrame);
    EXPECT_NEAR(YawNear0(ChairYaw()), 0.0f, 0.01f);  // in place since 3 s
    EXPECT_EQ(Obj("Canvas/Room Location Screen/Instrument Panel/Progress Bar/Percent").GetComponent<Text>()->String(), "0%");
    EXPECT_TRUE(Obj("Canvas/Room Location Screen/Instrument Panel/Progress Bar/Icons/Laser").ActiveSelf());
    EXPECT_FALSE(Obj("Canvas/Room Location Screen/Instrument Panel/Progress Bar/Icons/Brush").ActiveSelf());
    EXPECT_EQ(ShownPatient(), nullptr);
    EXPECT_TRUE(Reports("level_start").empty());

    Play().Click();
    EXPECT_FALSE(Play().Interactable());  // at once
    EXPECT_EQ(Count("SpawnCharacterEvent"), 1);
    const auto starts = Reports("level_start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["params"]["level"], 1);
    GameObject* patient = ShownPatient();
    ASSERT_NE(patient, nullptr);
    EXPECT_EQ(patient->Name(), "Patient Tom");
    EXPECT_EQ(StateOf(*patient), 1);
    Frames(47);
    EXPECT_TRUE(Play().GetGameObject().ActiveSelf());
    Frames(2);
    EXPECT_FALSE(Play().GetGameObject().ActiveSelf());  // hidden 0.8 s after the click

    // The walk and the sit-down take 3.3 s; then one FocusOnEarEvent, one covering fade.
    const double seated = TimeUntil([] { return Count("FocusOnEarEvent") > 0; });
    EXPECT_NEAR(seated + 49 * kFrame, 3.3, 2 * kFrame);
    EXPECT_EQ(StateNameOf(*patient), "OnChairIdle");
    Frames(20);
    EXPECT_NEAR(Spot().range, Obj("Lights/Spot Light").GetComponent<SpotLightRangeAnimation>()->TargetRangeValue(), 1e-4f);
    ASSERT_TRUE(RunUntil([] { return SceneManager::ActiveScene().name == "Ear Scene"; }));
    EXPECT_EQ(Count("FocusOnEarEvent"), 1);
    EXPECT_EQ(FadeInStarts(), 1);
    EXPECT_EQ(log::Count(log::Level::Error), 0);
}

TEST_F(Room, AfterACompletedLevelTheSamePatientTurnsHappyWalksOutAndTheRotationMovesOnAndWraps) {
    fw::SaveManager::Save<int>(SaveKeys::CharacterIndexToSpawn, 3);  // the last of the four
    CompleteLevel();
    OpenRoom();
    GameObject* patient = ShownPatient();
    ASSERT_NE(patient, nullptr);
    EXPECT_EQ(patient->Name(), "Patient Zoe");
    EXPECT_EQ(StateOf(*patient), 2);  // seated at once
    auto starts = Reports("level_start");
    ASSERT_EQ(starts.size(), 1u);  // the Room reopening reports the next level
    EXPECT_EQ(starts[0]["params"]["level"], 2);
    EXPECT_FLOAT_EQ(Spot().range, 5.0f);
    EXPECT_NEAR(ChairYaw(), 0.0f, 0.01f);

    Frames(11);
    EXPECT_EQ(StateOf(*patient), 2);
    Frames(2);
    EXPECT_EQ(StateOf(*patient), 3);  // happy 0.2 s later
    EXPECT_EQ(Spawner().CharacterIndexToSpawn(), 0);
    EXPECT_EQ(fw::SaveManager::Load<int>(SaveKeys::CharacterIndexToSpawn, -1), 0);

    Frames(63);  // the spot starts narrowing at 1.3 s
    EXPECT_FLOAT_EQ(Spot().range, 5.0f);
    Frames(4);
    EXPECT_LT(Spot().range, 5.0f);
    Frames(19);  // over 0.3 s
    EXPECT_NEAR(Spot().range, 0.1f, 1e-4f);
    EXPECT_NEAR(ChairYaw(), 0.0f, 0.01f);  // does not turn after a level

    // The camera's start animation ends while the patient still leaves: nothing opens yet.
    Frames(40);
    EXPECT_EQ(Count("CameraStartAnimationDoneEvent"), 1);
    EXPECT_EQ(Count("OpenRoomScreenElementsEvent"), 0);
    EXPECT_FALSE(Play().GetGameObject().ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return !patient->ActiveSelf(); }));
    EXPECT_EQ(Count("OpenRoomScreenElementsEvent"), 1);
    EXPECT_FALSE(EarLevelManager::BackFromGameLevel());

    ASSERT_TRUE(RunUntil([] { return Clickable(Play()); }));
    Play().Click();
    ASSERT_NE(ShownPatient(), nullptr);
    EXPECT_EQ(ShownPatient()->Name(), "Patient Tom");
    starts = Reports("level_start");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1]["params"]["level"], 2);
    EXPECT_EQ(log::Count(log::Level::Error), 0);
}

TEST_F(Room, AfterAFailedLevelThePatientStaysUnhappyAndPlayGoesStraightBackToTheEar) {
    FailLevel();
    OpenRoom();
    GameObject* patient = ShownPatient();
    ASSERT_NE(patient, nullptr);
    EXPECT_EQ(patient->Name(), "Patient Tom");
    ASSERT_TRUE(RunUntil([] { return Count("OpenRoomScreenElementsEvent") > 0; }, 1.0f));
    EXPECT_EQ(StateOf(*patient), 4);
    EXPECT_NEAR(Time::GameTime(), 0.2, 2 * kFrame);  // the elements open with the unhappy turn
    EXPECT_EQ(Count("PrepareNexCharacterEvent"), 0);
    EXPECT_EQ(Spawner().CharacterIndexToSpawn(), 0);
    EXPECT_FALSE(fw::SaveManager::Exists(SaveKeys::CharacterIndexToSpawn));

    ASSERT_TRUE(RunUntil([] { return Clickable(Play()); }));
    Play().Click();
    EXPECT_EQ(Count("FocusOnEarEvent"), 1);
    EXPECT_EQ(Count("SpawnCharacterEvent"), 0);
    EXPECT_EQ(Reports("level_start").size(), 1u);  // only the reopening
    ASSERT_TRUE(RunUntil([] { return SceneManager::ActiveScene().name == "Ear Scene"; }));
    EXPECT_EQ(FadeInStarts(), 1);
    EXPECT_EQ(Count("FocusOnEarEvent"), 1);
    EXPECT_EQ(log::Count(log::Level::Error), 0);
}

TEST_F(Room, ASavedPatientIndexBeyondThePatientsWrapsIntoRange) {
    fw::SaveManager::Save<int>(SaveKeys::CharacterIndexToSpawn, 9);
    OpenRoom();
    EXPECT_EQ(Spawner().CharacterIndexToSpawn(), 1);
    ASSERT_TRUE(RunUntil([] { return Clickable(Play()); }));
    Play().Click();
    ASSERT_NE(ShownPatient(), nullptr);
    EXPECT_EQ(ShownPatient()->Name(), "Patient Mia");
}

}  // namespace
}  // namespace ec::game
