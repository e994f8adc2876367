// The two location cameras: the Ear camera's arrival announcement, shakes and
// flight back with its covering fade; the Room camera's opening zoom, pan and
// swing to the ear.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <list>
#include <string>
#include <vector>
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "framework/core/PubSubManager.h"
#include "framework/flow/FadeGameManager.h"
#include "game/core/events/EarEvents.h"
#include "game/core/events/RoomEvents.h"
#include "game/presentation/CameraEarLocationController.h"
#include "game/presentation/CameraRoomLocationController.h"
#include "tests/support/EngineFixture.h"

namespace ec::game {
namespace {

using fw::PubSubManager;
// Event times land on frame boundaries, so the timing checks below allow one frame plus 0.1 ms;
// frame counts read as sixtieths of a second.
constexpr float kFrame = 1.0f / 60.0f;

// In a nlohmann list, items that are all pairs starting with a string make an object and other
// items make an array. The extra braces around a lone component or child therefore keep it an
// array of one. The controller sits on the parent, so the checks read the rig's transform and not
// the camera's own -0.5 offset.
nlohmann::json Rig(nlohmann::json controller) {
    return {{"name", "Camera Rig"},
            {"components", {controller}},
            {"children", {{{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 0, -0.5}},
                           {"components", {{{"type", "Camera"}}}}}}}};
}

class Cameras : public test::EngineFixture {
protected:
    // One scene: the rig and a canvas, so that the fade has an image.
    void LoadScene(nlohmann::json controller) {
        // Both assets are written before the fade manager starts and scene 0 is loaded.
        WriteAsset("Game Fade System/Settings", {{"autoFadeOut", false}});
        WriteAsset("scenes/Test Scene A",
                   {{"name", "Test Scene A"},
                    {"objects", {Rig(std::move(controller)), {{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}}}}});
        fw::FadeGameManager::Initialize();
        ASSERT_TRUE(SceneManager::LoadNow(0));
    }
    // Looks the rig up by name on every call, so LoadScene must have run first.
    Transform& RigTransform() { return GameObject::Find("Camera Rig")->GetTransform(); }
    // Game time of each publication of T.
    template <class T> std::vector<double>& Record() {
        // The listener keeps a reference to this vector after Record returns. The vector's address
        // also serves as the listener's owner.
        auto& times = recorded.emplace_back();
        PubSubManager::RegisterListener<T>(
            fw::NonParameterizedAction::Lambda(&times, [&times] { times.push_back(Time::GameTime()); }));
        return times;
    }
    static std::vector<double> FadeInStarts() {
        std::vector<double> out;
        for (const auto& l : trace::Captured())
            if (l["kind"] == "fade" && l["op"] == "start" && l["type"] == "FadeIn") out.push_back(l["time"].get<double>());
        return out;
    }
    // A list, because adding an element leaves references to the earlier ones valid; a growing
    // vector would move them from under their listeners.
    std::list<std::vector<double>> recorded;
};

// Compares by the length of the difference, so eps bounds the whole distance and not each axis.
MATCHER_P2(Near3, v, eps, "") { return glm::length(arg - v) <= eps; }

nlohmann::json EarController() {
    return {{"type", "CameraEarLocationController"}, {"cameraTransform", "Camera Rig"},
            {"initPosition", {0.5, 0.6, -3.2}}, {"minZPosition", -1.4}};
}

TEST_F(Cameras, EarCameraAnnouncesItsArrivalOnce1Point4SecondsAfterItsFirstFrame) {
    LoadScene(EarController());
    auto& onPosition = Record<EarCameraOnPositionEvent>();
    EXPECT_THAT(RigTransform().Position(), Near3(glm::vec3(0.5f, 0.6f, -3.2f), 1e-5f));  // placed at creation
    Frames(1);
    // The clock one step before the end of the first frame, which is the zero point for the 1.4 s.
    const double firstFrame = Time::GameTime() - kFrame;
    // Four seconds run well past the announcement, so a second one would show up in the count.
    Frames(60 * 4);
    ASSERT_EQ(onPosition.size(), 1u);
    EXPECT_NEAR(onPosition[0] - firstFrame, 1.4, kFrame + 1e-4);
    // Together with the check above, this accepts the first frame at or after 1.4 s, up to about
    // 1.417 s, but no earlier one.
    EXPECT_GE(onPosition[0] - firstFrame, 1.4 - 1e-4);
    EXPECT_THAT(RigTransform().Position(), Near3(glm::vec3(0.0f, 0.0f, -1.4f), 1e-5f));
}

TEST_F(Cameras, ANewShakeStopsTheRunningOneWhereItStands) {
    LoadScene(EarController());
    Frames(1);
    auto* cam = GameObject::Find("Camera Rig")->GetComponent<CameraEarLocationController>();
    PubSubManager::Publish(ShakeCameraEvent{0.3f, 0.08f});
    // A copy of the handle, since ShakeTween() is read again below for the shake that replaces
    // this one.
    const Tween first = cam->ShakeTween();
    Frames(6);
    const glm::vec3 whereItStood = RigTransform().LocalScale();
    EXPECT_GT(glm::length(whereItStood - glm::vec3(1.0f)), 1e-4f);  // mid-shake
    // No frame runs between this and the next two checks, so the old shake has to stop inside
    // Publish itself.
    PubSubManager::Publish(ShakeCameraEvent{0.6f, 0.5f});
    EXPECT_FALSE(first.IsActive());
    EXPECT_THAT(RigTransform().LocalScale(), Near3(whereItStood, 1e-6f));  // not completed back to 1
    // The second shake must still run 20 frames (0.33 s) in and be over after 50 (0.83 s); the 0.6
    // in its event lies between.
    Frames(20);
    EXPECT_TRUE(cam->ShakeTween().IsActive());
    Frames(30);
    EXPECT_FALSE(cam->ShakeTween().IsActive());
    // The second shake began from the scale the first was stopped at, so it comes back to that and
    // not to 1.
    EXPECT_THAT(RigTransform().LocalScale(), Near3(whereItStood, 1e-5f));  // a shake returns to its start
}

// The parameter picks the event that ends the level: true for done, false for failed. Both must
// lead to the same flight and fade.
class EarLevelEnd : public Cameras, public ::testing::WithParamInterface<bool> {};

TEST_P(EarLevelEnd, FliesBackAfter1Point5SecondsThenStartsTheCoveringFade) {
    LoadScene(EarController());
    // 2.5 s, past the arrival at 1.4 s, so the level's end finds the camera at rest.
    Frames(150);  // in place
    if (GetParam()) PubSubManager::Publish(EarLevelDoneEvent{});
    else PubSubManager::Publish(EarLevelFailedEvent{});
    const double end = Time::GameTime();
    Frames(90);
    EXPECT_THAT(RigTransform().Position(), Near3(glm::vec3(0.0f, 0.0f, -1.4f), 1e-4f));  // still waiting
    EXPECT_TRUE(FadeInStarts().empty());
    // 190 frames after the end, about 3.17 s: just past the 3.0 s at which the fade is due, with
    // the rig back at its start.
    Frames(100);
    ASSERT_EQ(FadeInStarts().size(), 1u);
    EXPECT_NEAR(FadeInStarts()[0] - end, 3.0, kFrame + 1e-4);
    EXPECT_THAT(RigTransform().Position(), Near3(glm::vec3(0.5f, 0.6f, -3.2f), 1e-5f));
}

INSTANTIATE_TEST_SUITE_P(DoneOrFailed, EarLevelEnd, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Done" : "Failed"; });

// Angles read back within one turn: -30 shows as 330, and 400 as 400 - 360 = 40.
nlohmann::json RoomController() {
    return {{"type", "CameraRoomLocationController"}, {"cameraTransform", "Camera Rig"}, {"initRotation", -30},
            {"earRotation", 400}, {"xMovePosition", 0.8}};
}

TEST_F(Cameras, RoomCameraZoomsInThenAnnouncesAndBreathes) {
    LoadScene(RoomController());
    auto& done = Record<CameraStartAnimationDoneEvent>();
    auto* cam = GameObject::Find("Camera Rig")->GetComponent<CameraRoomLocationController>();
    EXPECT_THAT(RigTransform().LocalScale(), Near3(glm::vec3(0.5f), 1e-6f));
    EXPECT_NEAR(RigTransform().EulerAngles().y, 330.0f, 1e-3f);
    Frames(1);
    const double firstFrame = Time::GameTime() - kFrame;
    // 61 frames in all, so the zoom has to finish in about a second; the announcement comes only
    // at 2.0 s, inside the next 60 frames.
    Frames(60);
    EXPECT_FALSE(cam->ScaleTween().IsActive());
    Frames(60);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NEAR(done[0] - firstFrame, 2.0, kFrame + 1e-4);
    EXPECT_NEAR(RigTransform().EulerAngles().y, 0.0f, 1e-3f);
    // ScaleTween() now returns a new tween, the breathing, which keeps the scale between 1 and
    // 1.05.
    EXPECT_TRUE(cam->ScaleTween().IsActive());
    EXPECT_EQ(cam->ScaleTween().Loops(), -1);
    Frames(120);
    EXPECT_GT(RigTransform().LocalScale().x, 1.0f);
    EXPECT_LE(RigTransform().LocalScale().x, 1.05f + 1e-5f);
}

TEST_F(Cameras, RoomCameraPansForANewPatient) {
    LoadScene(RoomController());
    Frames(1);
    PubSubManager::Publish(SpawnCharacterEvent{});
    // The pan out to xMovePosition takes at most half a second. The later checks fall 216 frames
    // (3.6 s) and 246 frames (4.1 s) after the event: not yet back, then back.
    Frames(30);
    EXPECT_NEAR(RigTransform().Position().x, 0.8f, 1e-4f);
    Frames(36 + 150);
    EXPECT_GT(RigTransform().Position().x, 0.05f);  // on the way back
    Frames(30);
    EXPECT_NEAR(RigTransform().Position().x, 0.0f, 1e-4f);
}

TEST_F(Cameras, FocusOnEarStopsTheBreathingAndFadesWhileTheSwingRuns) {
    LoadScene(RoomController());
    // 130 frames are about 2.17 s, just past the announcement at 2.0 s.
    Frames(130);  // the start animation is over: breathing
    auto* cam = GameObject::Find("Camera Rig")->GetComponent<CameraRoomLocationController>();
    const Tween breathing = cam->ScaleTween();
    ASSERT_TRUE(breathing.IsActive());
    PubSubManager::Publish(FocusOnEarEvent{});
    const double focus = Time::UnscaledTime();
    // Checked before another frame runs, so the breathing must stop while the event is being
    // published.
    EXPECT_FALSE(breathing.IsActive());
    // 40 frames are 0.67 s: the fade, due at 0.5 s, has started, while the rig is still below its
    // final height of 1.2.
    Frames(40);
    ASSERT_EQ(FadeInStarts().size(), 1u);
    EXPECT_NEAR(FadeInStarts()[0] - focus, 0.5, kFrame + 1e-4);
    EXPECT_LT(RigTransform().Position().y, 1.2f - 1e-3f);  // still swinging under the fade
    Frames(100);
    EXPECT_NEAR(RigTransform().Position().y, 1.2f, 1e-4f);
    EXPECT_NEAR(RigTransform().EulerAngles().y, 40.0f, 1e-2f);  // 400 degrees, the long way round
    EXPECT_THAT(RigTransform().LocalScale(), Near3(glm::vec3(0.7f), 1e-4f));
}

}  // namespace
}  // namespace ec::game
