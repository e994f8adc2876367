// The Room camera's swing to the ear, on the authored Room: for each of the
// patients (and for a replay after a failed level), the view goes round the
// head to the shown patient's own near ear and is close, looking straight at
// it, when the covering fade starts, and stays on it under the fade.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "framework/core/SaveManager.h"
#include "framework/flow/GameStateManager.h"
#include "game/core/SaveKeys.h"
#include "game/presentation/CameraRoomLocationController.h"
#include "game/presentation/CharacterEar.h"
#include "game/progression/EarLevelManager.h"
#include "tests/support/RoomSceneSupport.h"

namespace ec::game {
namespace {

struct Visit {
    int patientIndex;
    const char* patient;
    bool replay;  // Play after a failed level: FocusOnEarEvent at once
};

void PrintTo(const Visit& v, std::ostream* os) { *os << v.patient << (v.replay ? ", replayed" : ", walked in"); }

class RoomEarView : public test::RoomScene, public ::testing::WithParamInterface<Visit> {
protected:
    static CameraRoomLocationController& Controller() { return *Obj("Camera Rig").GetComponent<CameraRoomLocationController>(); }
    // How far the ear is from the middle of the view, in degrees, and from the camera.
    static void Expect(const CharacterEar& ear, float maxDegrees, float distance, float tolerance) {
        const Transform& view = Camera::Main()->GetTransform();
        const glm::vec3 toEar = ear.Centre() - view.Position();
        const float degrees = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(toEar), view.Forward()), -1.0f, 1.0f)));
        EXPECT_LT(degrees, maxDegrees);
        EXPECT_NEAR(glm::length(toEar), distance, tolerance);
        EXPECT_GT(glm::dot(ear.Outward(), -glm::normalize(toEar)), 0.95f);  // seen from its own side
    }
};

TEST_P(RoomEarView, TheViewClosesInOnTheSeatedPatientsOwnEarAsTheFadeStarts) {
    const Visit v = GetParam();
    fw::SaveManager::Save<int>(SaveKeys::CharacterIndexToSpawn, v.patientIndex);
    if (v.replay) {
        fw::GameStateManager::SetCurrentState(fw::GameState::Game);
        EarLevelManager::LevelFailed();
    }
    OpenRoom();
    ASSERT_TRUE(RunUntil([] { return Clickable(Play()); }));
    Play().Click();
    ASSERT_TRUE(RunUntil([] { return Count("FocusOnEarEvent") > 0; }));
    GameObject* patient = ShownPatient();
    ASSERT_NE(patient, nullptr);
    EXPECT_EQ(patient->Name(), v.patient);

    const CharacterEar* ear = Controller().EarInView();
    ASSERT_NE(ear, nullptr);
    EXPECT_TRUE(ear->GetTransform().IsChildOf(patient->GetTransform()));

    // On its way the view stays outside the head: the ear it goes to is the near one.
    const Transform* head = patient->GetTransform().Find("Rig/Hips/Torso/Head");
    ASSERT_NE(head, nullptr);
    float closest = 1e9f;
    ASSERT_TRUE(RunUntil([&] {
        closest = std::min(closest, glm::length(Camera::Main()->GetTransform().Position() - head->Position()));
        return FadeInStarts() > 0;
    }, 1.0f));
    EXPECT_GT(closest, 0.3f);
    const float distance = 0.32f;  // the scene's earViewDistance
    Expect(*ear, 2.0f, distance, 0.01f);
    Frames(20);  // under the fade, while the rig still turns and zooms
    Expect(*ear, 2.0f, distance, 0.01f);
    // It is the ear on the side the rig turned to (the rig's own camera sits behind its origin).
    EXPECT_GT(glm::dot(ear->Outward(), -Obj("Camera Rig").GetTransform().Forward()), 0.5f);
    ASSERT_TRUE(RunUntil([] { return SceneManager::ActiveScene().name == "Ear Scene"; }));
    EXPECT_EQ(FadeInStarts(), 1);
    EXPECT_EQ(log::Count(log::Level::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(EachPatient, RoomEarView,
                         ::testing::Values(Visit{0, "Patient Tom", false}, Visit{1, "Patient Mia", false},
                                           Visit{2, "Patient Bob", false}, Visit{3, "Patient Zoe", false},
                                           Visit{2, "Patient Bob", true}),
                         [](const auto& info) {
                             return std::string(info.param.patient + 8) + (info.param.replay ? "Replayed" : "WalkedIn");
                         });

}  // namespace
}  // namespace ec::game
