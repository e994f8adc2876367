// The ear elements' presentation: which elements the reach mark picks (by
// depth, by angle, by kind, by the instrument's state), the laser's beam
// reach, a pimple's damage shown step by step, and collected elements leaving
// the wall's view.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "framework/core/PubSubManager.h"
#include "framework/pooling/PoolingManager.h"
#include "game/core/events/EarEvents.h"
#include "game/ear/instruments/InstrumentMoveBase.h"
#include "game/ear/levels/EarElementController.h"
#include "game/presentation/ElementReach.h"
#include "game/presentation/EarElementLook.h"
#include "tests/support/InstrumentSceneSupport.h"

namespace ec::game::test {
namespace {

// A point on the canal at `angle` degrees (0 up, 90 at -x) and `depth`, `radius` from the axis.
glm::vec3 At(float angle, float depth, float radius) {
    const float a = glm::radians(angle);
    return {-radius * std::sin(a), radius * std::cos(a), depth};
}

ReachShape Sphere(glm::vec3 c, float r) { return {c, c, r}; }

TEST(ElementReachGeometry, TipAgainstAnElementByDepthAndAngle) {
    // The brush's tip: radius 0.1, 0.45 from the axis at angle 0, depth 1.
    const ReachShape tip = Sphere(At(0, 1.0f, 0.45f), 0.1f);
    const ReachMargins m;  // 0.03 of touching is in reach
    struct Case {
        const char* what;
        float angle, depth;
        ElementReach expected;
    };
    const Case cases[] = {
        {"touching", 0, 1.0f, ElementReach::Touching},
        {"a little deeper, not yet touching", 0, 1.2f, ElementReach::InReach},
        {"too deep at the same angle", 0, 1.5f, ElementReach::None},
        {"too shallow at the same angle", 0, 0.6f, ElementReach::None},
        {"same depth, a turn away", 90, 1.0f, ElementReach::Near},
        {"same depth, behind", 180, 1.05f, ElementReach::Near},
        {"a turn away and too deep", 90, 1.4f, ElementReach::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TouchReach(tip, Sphere(At(c.angle, c.depth, 0.5f), 0.08f), m), c.expected) << c.what;

    // A hair's capsule runs from the wall towards the axis.
    const ReachShape hair{At(0, 1.0f, 0.63f), At(0, 1.0f, 0.37f), 0.06f};
    EXPECT_EQ(TouchReach(tip, hair, m), ElementReach::Touching);
    const ReachShape farHair{At(120, 1.0f, 0.63f), At(120, 1.0f, 0.37f), 0.06f};
    EXPECT_EQ(TouchReach(tip, farHair, m), ElementReach::Near);
}

TEST(ElementReachGeometry, BeamAgainstAPimple) {
    const glm::vec3 emitter = At(0, 0.5f, 0.27f);
    const glm::vec3 pimple = At(0, 1.3f, 0.5f);
    const glm::vec3 aim = glm::normalize(pimple - emitter);
    const ReachMargins m;  // near within 0.1 of the beam
    EXPECT_EQ(BeamReach(emitter, aim, 20.0f, Sphere(pimple, 0.1f), m), ElementReach::InReach);
    // Aimed a little to the side: the beam passes 0.05 beyond its edge.
    const glm::vec3 side = glm::normalize(glm::cross(aim, glm::vec3(0, 0, 1)));
    const glm::vec3 past = glm::normalize(pimple + side * 0.15f - emitter);
    EXPECT_EQ(BeamReach(emitter, past, 20.0f, Sphere(pimple, 0.1f), m), ElementReach::Near);
    EXPECT_EQ(BeamReach(emitter, -aim, 20.0f, Sphere(pimple, 0.1f), m), ElementReach::None);
    // Deeper along the beam's line but beyond where it meets the wall.
    const glm::vec3 behindWall = emitter + aim * 3.0f;
    EXPECT_EQ(BeamReach(emitter, aim, 20.0f, Sphere(behindWall, 0.1f), m), ElementReach::None);
}

class ElementLook : public InstrumentScene {
protected:
    EarElementController& Element(const std::string& name) {
        return Get<EarElementController>("Levels/Level 1/" + name);
    }
    EarElementLook& Look(const std::string& name) { return Get<EarElementLook>("Levels/Level 1/" + name); }
    GameObject& Part(const std::string& name, const std::string& part) {
        return Find("Levels/Level 1/" + name + "/" + part);
    }
    // Puts the instrument's body at `depth`, turned to `angle`, and lets the physics see it.
    void Place(const std::string& instrument, float angle, float depth) {
        auto* move = dynamic_cast<InstrumentMoveBase*>(Find("Instruments/" + instrument).GetComponent<IInstrumentMove>());
        move->Body()->SetPosition({0, 0, depth});
        move->Body()->SetRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1)));
        Frames(2);
    }
};

TEST_F(ElementLook, MarksOnlyTheTurnsKindWithinTheTipsReach) {
    LoadScene({"Brush", "Hook"},
              json::array({test::Element("Debris", 0, 1.2f, "In Reach"), test::Element("Debris", 90, 1.05f, "At Depth"),
                           test::Element("Debris", 0, 1.8f, "Too Deep"), test::Element("Wax", -90, 1.0f, "Wax")}));
    Frames(1);
    fw::PubSubManager::Publish(game::EarCameraOnPositionEvent{});
    Frames(40);
    // Grown, but the brush is still coming in: nothing is marked yet.
    IInstrumentMove* brush = Find("Instruments/Brush").GetComponent<IInstrumentMove>();
    ASSERT_FALSE(brush->CanUpdate());
    for (const char* name : {"In Reach", "At Depth", "Too Deep", "Wax"}) EXPECT_EQ(Look(name).Reach(), ElementReach::None) << name;
    ASSERT_TRUE(FramesUntil([brush] { return brush->CanUpdate(); }, 300));
    Place("Brush", 0, 1.0f);
    Frames(30);
    EXPECT_EQ(Look("In Reach").Reach(), ElementReach::InReach);
    EXPECT_EQ(Look("At Depth").Reach(), ElementReach::Near);
    EXPECT_EQ(Look("Too Deep").Reach(), ElementReach::None);
    EXPECT_EQ(Look("Wax").Reach(), ElementReach::None) << "the hook's kind, at the brush's depth";
    const ReachLook& r = Look("In Reach").reach;
    EXPECT_GE(Look("In Reach").Highlight(), r.inReachAmount * (1.0f - r.pulseAmount) - 0.02f);
    EXPECT_NEAR(Look("At Depth").Highlight(), r.nearAmount, 0.02f);
    EXPECT_EQ(Look("Too Deep").Highlight(), 0.0f);
    EXPECT_EQ(Look("Wax").Highlight(), 0.0f);
    for (MeshRenderer* m : Part("At Depth", "Look").GetComponentsInChildren<MeshRenderer>())
        EXPECT_FLOAT_EQ(m->Highlight(), Look("At Depth").Highlight());
    EXPECT_FALSE(Element("In Reach").IsCollected()) << "marking never takes an element";

    // Deeper: the marks follow the tip.
    Place("Brush", 0, 1.6f);
    Frames(30);
    EXPECT_EQ(Look("Too Deep").Reach(), ElementReach::InReach);
    EXPECT_EQ(Look("In Reach").Reach(), ElementReach::None);
    EXPECT_EQ(Look("At Depth").Reach(), ElementReach::None);
    EXPECT_LT(Look("At Depth").Highlight(), 0.02f) << "the mark fades out";
}

TEST_F(ElementLook, CollectedDebrisLeavesTheWallView) {
    LoadScene({"Brush"}, json::array({test::Element("Debris", 0, 1.0f, "Taken"), test::Element("Debris", 180, 2.0f, "Left")}));
    ASSERT_TRUE(PlayTurn("Brush"));
    Frames(30);
    // Found before the brush takes it: then it hangs under the brush.
    EarElementController& taken = Element("Taken");
    EarElementLook& look = Look("Taken");
    GameObject& shadow = Part("Taken", "Shadow");
    GameObject& drawn = Part("Taken", "Look");
    ASSERT_TRUE(shadow.ActiveSelf());
    Place("Brush", 0, 1.0f);
    ASSERT_TRUE(taken.IsCollected());
    // The kind's burst and the sparkles on the spot play.
    for (const char* effect : {"Effects/Debris Puff", "Effects/Clean Sparkle"}) {
        const auto& copies = fw::PoolingManager::PooledObjects(*Resources::LoadTemplate(effect));
        EXPECT_TRUE(std::any_of(copies.begin(), copies.end(), [](const fw::PooledObject& c) {
            return c.PooledInstance() && c.PooledInstance()->ActiveSelf();
        })) << effect;
    }
    EXPECT_FALSE(shadow.ActiveSelf()) << "off the wall at once";
    EXPECT_TRUE(look.Leaving());
    EXPECT_TRUE(drawn.ActiveSelf()) << "seen to go, not popped";
    Frames(static_cast<int>(std::ceil(look.leaveDuration * 60.0f)) + 2);
    EXPECT_FALSE(drawn.ActiveSelf());
    EXPECT_TRUE(taken.GetGameObject().ActiveSelf()) << "the game's own object is untouched";
    EXPECT_TRUE(Part("Left", "Look").ActiveSelf());
    EXPECT_TRUE(Part("Left", "Shadow").ActiveSelf());
}

TEST_F(ElementLook, PimpleShowsEachHurtAndBurstsWithASplat) {
    LoadScene({"Brush"}, json::array({test::Element("Pimple", 0, 1.0f, "Pimple"), test::Element("Debris", 180, 2.0f, "Debris")}));
    ASSERT_TRUE(PlayTurn("Brush"));
    Frames(30);
    EarElementController& pimple = Element("Pimple");
    EarElementLook& look = Look("Pimple");
    MeshRenderer& body = *Part("Pimple", "Look").GetComponent<MeshRenderer>();
    Transform& head = Part("Pimple", "Look/Head").GetTransform();
    float lastGreen = body.material.color.g, lastHead = head.LocalScale().x;
    for (int hurt = 1; hurt <= 4; ++hurt) {
        Place("Brush", 0, 1.0f);   // onto it
        Place("Brush", 0, 2.6f);   // and away
        Frames(40);
        ASSERT_EQ(pimple.AmountHealth(), EarElementController::kAmountHealth - hurt);
        EXPECT_NEAR(look.ShownHurts(), static_cast<float>(hurt), 0.05f) << "hurt " << hurt;
        EXPECT_LT(body.material.color.g, lastGreen) << "redder after hurt " << hurt;
        EXPECT_GT(head.LocalScale().x, lastHead) << "the head grows after hurt " << hurt;
        lastGreen = body.material.color.g;
        lastHead = head.LocalScale().x;
    }
    // One hurt before bursting it shows its full warning colour.
    EXPECT_NEAR(body.material.color.r, look.pimple.hurtColor.r, 0.02f);
    EXPECT_NEAR(body.material.color.g, look.pimple.hurtColor.g, 0.02f);
    const auto splatTemplate = Resources::LoadTemplate(look.pimple.splat);
    EXPECT_TRUE(fw::PoolingManager::PooledObjects(*splatTemplate).empty());
    Place("Brush", 0, 1.0f);
    ASSERT_FALSE(pimple.PimpleActive());
    Frames(20);
    const auto& splats = fw::PoolingManager::PooledObjects(*splatTemplate);
    ASSERT_EQ(splats.size(), 1u);
    EXPECT_TRUE(splats[0].PooledInstance()->ActiveSelf());
    EXPECT_GT(splats[0].PooledInstance()->GetTransform().LocalScale().x, 0.5f) << "the splat has grown onto the wall";
}

TEST_F(ElementLook, LaserMarksThePimpleItsBeamWouldMeet) {
    LoadScene({"Laser"}, json::array({test::Element("Pimple", 90, 2.0f, "Pimple")}));
    ASSERT_TRUE(PlayTurn("Laser"));
    Place("Laser", 0, 0.5f);
    // Where the beam would meet the wall, and the pimple put just under that spot.
    const Transform& emitter = Find("Instruments/Laser/Emitter").GetTransform();
    const glm::vec3 o = emitter.Position(), d = glm::normalize(emitter.Forward());
    const float a = d.x * d.x + d.y * d.y, b = 2.0f * (o.x * d.x + o.y * d.y), c = o.x * o.x + o.y * o.y - 0.36f;
    const glm::vec3 wall = o + d * ((-b + std::sqrt(b * b - 4.0f * a * c)) / (2.0f * a));
    Transform& pimple = Element("Pimple").GetTransform();
    pimple.SetPosition({wall.x * 0.5f / 0.6f, wall.y * 0.5f / 0.6f, wall.z});
    Frames(2);
    EXPECT_EQ(Look("Pimple").Reach(), ElementReach::InReach) << "the finger is up: where the beam would go";
    EXPECT_FALSE(Find("Instruments/Laser/Beam").ActiveSelf());
    // Turned away, the beam misses it by far.
    Place("Laser", 60, 0.5f);
    EXPECT_EQ(Look("Pimple").Reach(), ElementReach::None);
}

}  // namespace
}  // namespace ec::game::test
