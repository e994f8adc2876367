// The Ear's marks keep their promises, played through the real scene with
// real touches: an element marked in reach is taken by the next small drag
// towards it (along the canal or round it), the mark under the tip says
// "touching" only while the physics touches, and the canal map shows the
// tip and what is left.
#include <gtest/gtest.h>
#include <filesystem>
#include <unistd.h>
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/core/SaveManager.h"
#include "framework/flow/SceneLocationManager.h"
#include "game/ear/instruments/IInstrumentMove.h"
#include "game/ear/instruments/InstrumentStateController.h"
#include "game/ear/levels/EarElementController.h"
#include "game/presentation/CanalMap.h"
#include "game/presentation/EarElementLook.h"
#include "game/presentation/TipContactMark.h"
#include "game/progression/EarLevelManager.h"
#include "tests/support/GameScenesFixture.h"

namespace ec::game {
namespace {

// A careful drag of this many pixels, on the test's 1080-wide screen: about 5 px on a 540-wide phone.
constexpr float kSmallDrag = 10.0f;

class HonestMarks : public test::GameScenesFixture {
protected:
    void SetUp() override {
        GameScenesFixture::SetUp();
        dir = std::filesystem::temp_directory_path() / ("ec-marks-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        StartRun(dir);
        EarLevelManager::OverrideLevelForRun(0, 1);
        fw::SceneLocationManager::SetSceneLocationType(fw::SceneLocationType::Ear);
        ASSERT_TRUE(SceneManager::LoadNow(1));
        for (int i = 0; i < 600 && !Steerable(); ++i) Frames(1);
        ASSERT_TRUE(Steerable());
        Input::FingerDown(0, finger);
        Frames(1);
    }
    void TearDown() override {
        fw::SaveManager::Close();
        engine.reset();
        std::filesystem::remove_all(dir);
        GameScenesFixture::TearDown();
    }
    static bool Steerable() {
        const InstrumentStateController* i = EarLevelManager::CurrentInstrument();
        return i && i->MoveController() && i->MoveController()->CanUpdate() && AimNow({}).shown;
    }
    static std::vector<const EarElementController*> Debris() {
        std::vector<const EarElementController*> out;
        for (const auto& o : TheWorld().Objects())
            if (const auto* e = o->GetComponent<EarElementController>(); e && o->ActiveInHierarchy())
                out.push_back(e);
        return out;
    }
    static ElementReach ReachOf(const EarElementController& e) {
        return e.GetGameObject().GetComponent<EarElementLook>()->Reach();
    }
    // One drag step of the held finger, then the frames its physics needs.
    void Drag(glm::vec2 by) {
        finger += by;
        Input::FingerMove(0, finger);
        Frames(1);
        Input::FingerMove(0, finger);  // resting: no more movement
        Frames(3);
    }
    // Small steps `by` until `e` is marked in reach (or taken); false when never.
    bool StepUntilInReach(const EarElementController& e, glm::vec2 by, int steps) {
        for (int i = 0; i < steps; ++i) {
            if (e.IsCollected() || ReachOf(e) == ElementReach::InReach) return true;
            Drag(by);
        }
        return false;
    }
    static const TipContactMark& Mark() {
        return *GameObject::Find("Tip Contact")->GetComponent<TipContactMark>();
    }

    std::filesystem::path dir;
    glm::vec2 finger{540.0f, 700.0f};
};

TEST_F(HonestMarks, AnElementMarkedInReachIsTakenByTheNextSmallDragTowardsIt) {
    const auto debris = Debris();
    ASSERT_EQ(debris.size(), 3u);  // the tutorial: two straight in, one a small turn away
    // Along the canal: small pushes deeper.
    for (int k = 0; k < 2; ++k) {
        const EarElementController& e = *debris[static_cast<std::size_t>(k)];
        ASSERT_TRUE(StepUntilInReach(e, {0.0f, kSmallDrag}, 200)) << e.GetGameObject().Name();
        if (e.IsCollected()) continue;  // taken on the step that would have marked it: fine
        EXPECT_EQ(Mark().State(), TipContact::InReach);
        Drag({0.0f, kSmallDrag});
        EXPECT_TRUE(e.IsCollected()) << e.GetGameObject().Name() << ": marked in reach, but one small drag did not take it";
    }
    // Round the canal: to the third one's depth, then small turns.
    const EarElementController& third = *debris[2];
    for (int i = 0; i < 200 && AimNow({}).at.depth < third.GetTransform().Position().z; ++i) Drag({0.0f, kSmallDrag});
    ASSERT_FALSE(third.IsCollected());
    const float before = AimNow({}).at.angle;
    ASSERT_TRUE(StepUntilInReach(third, {kSmallDrag, 0.0f}, 200));
    EXPECT_GT(AimNow({}).at.angle, before) << "a drag right turns the tip towards larger angles";
    if (!third.IsCollected()) {
        Drag({kSmallDrag, 0.0f});
        EXPECT_TRUE(third.IsCollected()) << "marked in reach, but one small turn did not take it";
    }
}

TEST_F(HonestMarks, TheMapShowsTheTipAndWhatIsLeftAndTheMarkNeverPromisesTooMuch) {
    const CanalMap& map = *GameObject::Find("Canvas")->GetTransform().Find("Ear Location Screen/Canal Map")->GetGameObject().GetComponent<CanalMap>();
    EXPECT_TRUE(map.TipShown());
    EXPECT_EQ(map.ElementsShown(), 3);
    // Deeper is up the map, a larger angle to the right.
    EXPECT_GT(map.MapPoint({0.0f, 2.0f}).y, map.MapPoint({0.0f, 1.0f}).y);
    EXPECT_GT(map.MapPoint({40.0f, 1.0f}).x, map.MapPoint({0.0f, 1.0f}).x);
    // All the way in: at every step the mark says touching only when the physics does.
    const auto debris = Debris();
    for (int i = 0; i < 120; ++i) {
        const std::size_t left = std::count_if(debris.begin(), debris.end(), [](auto* e) { return !e->IsCollected(); });
        Drag({0.0f, kSmallDrag});
        if (Mark().State() == TipContact::Touching) ADD_FAILURE() << "the brush takes debris on touch: it can never rest touching one";
        EXPECT_EQ(map.ElementsShown(), static_cast<int>(std::count_if(debris.begin(), debris.end(), [](auto* e) { return !e->IsCollected(); })))
            << "after " << left << " left";
    }
}

}  // namespace
}  // namespace ec::game
