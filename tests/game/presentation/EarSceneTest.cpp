// The authored Ear scene as the game opens it: the camera flies in and
// announces its arrival once, the caption shows the level once the opening
// fade has cleared, and the level's end flies the camera back and covers the
// screen.
#include <gtest/gtest.h>
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "framework/core/PubSubManager.h"
#include "framework/flow/FadeGameManager.h"
#include "framework/flow/SceneLocationManager.h"
#include "game/core/events/EarEvents.h"
#include "game/presentation/CameraEarLocationController.h"
#include "game/progression/EarLevelManager.h"
#include "tests/support/GameScenesFixture.h"

namespace ec::game {
namespace {

class EarScene : public test::GameScenesFixture {
protected:
    void SetUp() override {
        GameScenesFixture::SetUp();
        EarLevelManager::OverrideLevelForRun(2, 3);
        fw::SceneLocationManager::SetSceneLocationType(fw::SceneLocationType::Ear);
        ASSERT_TRUE(SceneManager::LoadNow(1));
    }
    static int Count(const char* event) {
        int n = 0;
        for (const auto& l : trace::Captured())
            if (l["kind"] == "event" && l["name"] == event) ++n;
        return n;
    }
};

TEST_F(EarScene, OpensFliesInAndShowsTheLevelCaption) {
    EXPECT_EQ(log::Count(log::Level::Error), 0);
    Frames(60 * 3);
    EXPECT_EQ(Count("EarCameraOnPositionEvent"), 1);
    auto* cam = GameObject::Find("Camera Rig")->GetComponent<CameraEarLocationController>();
    EXPECT_TRUE(cam->IsCameraOnPosition());
    EXPECT_NEAR(cam->CameraTransform().Position().z, cam->MinZPosition(), 1e-4f);
    auto* caption = GameObject::Find("Canvas")->GetTransform().Find("All Locations Screen/Level Info Panel");
    ASSERT_NE(caption, nullptr);
    EXPECT_NEAR(caption->LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(caption->Find("Level Text")->GetGameObject().GetComponent<Text>()->String(), "Level 3");
    EXPECT_EQ(log::Count(log::Level::Error), 0);
}

TEST_F(EarScene, TheLevelsEndTakesTheGameBackToTheRoom) {
    Frames(60 * 3);
    fw::PubSubManager::Publish(EarLevelFailedEvent{});
    const double end = Time::GameTime();
    for (int i = 0; i < 60 * 5 && SceneManager::ActiveScene().name != "Room Scene"; ++i) Frames(1);
    ASSERT_EQ(SceneManager::ActiveScene().name, "Room Scene");
    // 1.5 s wait, 1.5 s flight back, then the covering fade of the settings.
    EXPECT_NEAR(Time::GameTime() - end, 3.0 + fw::FadeGameManager::FadeDuration(), 2.0 / 60);
    EXPECT_EQ(fw::SceneLocationManager::GetSceneLocationType(), fw::SceneLocationType::Room);
}

}  // namespace
}  // namespace ec::game
