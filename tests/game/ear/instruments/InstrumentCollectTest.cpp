// The brush's and the hook's own reactions to the element events, driven by
// the events themselves (the element is a recorder of the increments).
#include <vector>
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "framework/core/PubSubManager.h"
#include "game/ear/instruments/HookCollectController.h"
#include "game/ear/instruments/InstrumentMoveBase.h"
#include "tests/support/EarTestSupport.h"

namespace ec::game::test {
namespace {
using game::EarElementType;

class InstrumentCollect : public EarFixture {
protected:
    void SetUp() override {
        EarFixture::SetUp();
        json doc = {{"name", "Collect Test"},
                    {"objects", {{{"name", "Instruments"},
                                  {"children", {{{"template", "Ear/Instruments/Hook"}}, {{"template", "Ear/Instruments/Brush"}}}}}}}};
        SceneLoader::LoadScene(std::make_shared<json>(std::move(doc)), "Collect Test.json", TheWorld().ActiveScene());
    }
    // A focus event whose element records every increment it is fed.
    void Focus(EarElementType kind) {
        game::EarElementIFocusEvent e;
        e.EarElementType = kind;
        e.OnUpdateSkinMesh = [this](float v) { fed.push_back(v); };
        fw::PubSubManager::Publish(e);
    }
    static void Collected(EarElementType kind) {
        game::EarElementCollectedEvent e;
        e.EarElementType = kind;
        fw::PubSubManager::Publish(e);
    }
    static bool AtRest(Transform& t) { return glm::dot(t.LocalRotation(), glm::quat(1, 0, 0, 0)) > 0.999999f; }
    std::vector<float> fed;
};

TEST_F(InstrumentCollect, EachDebrisCollectionStartsOneHeadWobbleReplacingARunningOne) {
    auto& head = Find("Instruments/Brush/Model/Head").GetTransform();
    const int before = Tweens::ActiveCount();
    Collected(EarElementType::Debris);
    EXPECT_EQ(Tweens::ActiveCount(), before + 1);
    EXPECT_TRUE(Tweens::IsTweening(&head));
    Frames(12);  // 0.2 s: still wobbling
    Collected(EarElementType::Debris);
    EXPECT_EQ(Tweens::ActiveCount(), before + 1);
    Frames(18);  // 0.5 s after the first, 0.3 s after the second
    EXPECT_TRUE(Tweens::IsTweening(&head));
    Frames(8);
    EXPECT_FALSE(Tweens::IsTweening(&head));
    EXPECT_TRUE(AtRest(head));
    // Other kinds leave the brush alone.
    Collected(EarElementType::Wax);
    Collected(EarElementType::Hair);
    EXPECT_FALSE(Tweens::IsTweening(&head));
}

TEST_F(InstrumentCollect, TheHookPullsWaxOnlyAndOnlyWithADownwardDrag) {
    auto& hook = Get<HookCollectController>("Instruments/Hook");
    auto& move = Get<InstrumentMoveBase>("Instruments/Hook");
    auto& tip = Find("Instruments/Hook/Model/Tip").GetTransform();
    move.StartUpdateMovement();

    Focus(EarElementType::Hair);  // the tweezers' kind
    Frames(5);
    EXPECT_TRUE(fed.empty());
    EXPECT_TRUE(move.CanUpdateRotation());
    EXPECT_FLOAT_EQ(move.CurrentMoveSpeed(), move.moveSpeed);

    // No touch: the increment is 0 and the tip does not shake.
    Focus(EarElementType::Wax);
    EXPECT_FALSE(move.CanUpdateRotation());
    EXPECT_FLOAT_EQ(move.CurrentMoveSpeed(), InstrumentMoveBase::kSlowMoveSpeed);
    ASSERT_EQ(fed.size(), 1u);  // the first increment comes at once
    Frames(20);
    EXPECT_EQ(fed.size(), 21u);
    for (float v : fed) EXPECT_FLOAT_EQ(v, 0.0f);
    EXPECT_TRUE(AtRest(tip));

    // Dragging down 20 a frame: +1 a frame, and the tip shakes in 0.2 s bursts.
    fed.clear();
    Touch({0, -20});
    int shaking = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        if (Tweens::IsTweening(&tip)) ++shaking;
    }
    for (float v : fed) EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_GE(shaking, 55);
    // Dragging up feeds negative increments and starts no shake.
    Touch({0, 40});
    Frames(20);
    EXPECT_FLOAT_EQ(fed.back(), -2.0f);
    EXPECT_FALSE(Tweens::IsTweening(&tip));

    Collected(EarElementType::Wax);
    const std::size_t n = fed.size();
    Frames(5);
    EXPECT_EQ(fed.size(), n);  // the routine has ended
    EXPECT_FALSE(hook.HasElementInFocus());
    EXPECT_TRUE(move.CanUpdateRotation());
    EXPECT_FLOAT_EQ(move.CurrentMoveSpeed(), move.moveSpeed);
}

TEST_F(InstrumentCollect, ResetWhenTheHookComesBackReenablesItsShake) {
    auto& hook = Get<HookCollectController>("Instruments/Hook");
    auto& tip = Find("Instruments/Hook/Model/Tip").GetTransform();
    Focus(EarElementType::Wax);
    Touch({0, -20});
    Frames(3);
    ASSERT_TRUE(Tweens::IsTweening(&tip));
    Collected(EarElementType::Wax);  // kills the shake before it could re-enable itself
    Focus(EarElementType::Wax);
    Frames(20);
    EXPECT_FALSE(Tweens::IsTweening(&tip));
    Collected(EarElementType::Wax);
    hook.ResetData();
    Focus(EarElementType::Wax);
    Frames(2);
    EXPECT_TRUE(Tweens::IsTweening(&tip));
}

}  // namespace
}  // namespace ec::game::test
