// One ear element against an instrument's touch: the right and the wrong
// instrument, the pimple's hurts and burst, the pull of wax and hair, the
// laser's evaporation, and hiding collected elements.
#include <cmath>
#include <string>
#include <utility>
#include <vector>
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "framework/core/PubSubManager.h"
#include "game/core/events/EarEvents.h"
#include "game/ear/levels/EarElementController.h"
#include "game/ear/levels/RunEmojiEvent.h"
#include "game/progression/EarLevelManager.h"
#include "tests/support/EarTestSupport.h"

namespace ec::game::test {
namespace {
using game::EarElementType;

// Most touches are made by hand: a test passes the probe collider straight to OnTriggerEnter, so a
// hit needs no physics step. Emojis arrive through a listener and are kept in order of publishing,
// while events, shakes and haptics are read back from the captured trace. Each test calls
// StartTurns before it makes an element, so that an instrument already has the turn when the first
// touch comes.
class EarElement : public EarFixture {
protected:
    void SetUp() override {
        EarFixture::SetUp();
        fw::PubSubManager::RegisterListener<RunEmojiEvent>(
            fw::ParameterizedAction<RunEmojiEvent>::Lambda(this, [this](RunEmojiEvent e) {
                emojis.push_back(std::string(NameOf(e.EmojiType)));
            }));
        probeObject = &GameObject::Create("Probe");
        probeObject->SetTag("Instrument");
        probe = &probeObject->AddComponent<SphereCollider>();
        probe->SetRadius(0.1f);
        probe->SetIsTrigger(true);
        // Elements are placed at y 0.5 or -0.5, more than 4 units from here, so with a radius of
        // 0.1 the parked probe adds no contact of its own while frames run.
        probeObject->GetTransform().SetPosition({0, -5, 0});
    }
    // Registers the kinds and starts the first turn.
    void StartTurns(std::initializer_list<std::pair<EarElementType, int>> kinds) {
        // Kinds and counts have to be in before AllElementSpawned starts the turn. Where a test
        // lists several kinds, Debris comes first, and its wax and pimple touches then meet the
        // wrong instrument.
        for (auto [k, n] : kinds) EarLevelManager::AddElementsTypes(k, n);
        EarLevelManager::AllElementSpawned();
    }
    // The kind must name a template under Ear/Elements that carries an EarElementController,
    // because both results are dereferenced at once. Two elements alive together need different
    // places, so such tests pass their own position for at least one.
    EarElementController& Make(const std::string& kind, glm::vec3 at = {0, 0.5f, 1}) {
        auto tmpl = Resources::LoadTemplate("Ear/Elements/" + kind);
        GameObject& o = GameObject::Instantiate(*tmpl);
        o.GetTransform().SetPosition(at);
        return *o.GetComponent<EarElementController>();
    }
    // Camera shakes as (duration, strength), rounded to hundredths.
    static std::vector<std::pair<int, int>> Shakes() {
        std::vector<std::pair<int, int>> out;
        // Rounding matters: a float 0.08 read as a double is about 0.079999998, and times 100 a
        // plain cast would give 7 where lround gives 8.
        for (const json& e : Events("ShakeCameraEvent"))
            out.emplace_back(static_cast<int>(std::lround(e["fields"]["Duration"].get<double>() * 100)),
                             static_cast<int>(std::lround(e["fields"]["Strength"].get<double>() * 100)));
        return out;
    }
    static std::vector<std::string> Haptics() {
        std::vector<std::string> out;
        // The default values let trace lines without a kind or a pattern pass through the filter
        // instead of throwing.
        for (const json& line : trace::Captured())
            if (line.value("kind", "") == "haptic") out.push_back(line.value("pattern", ""));
        return out;
    }
    GameObject* probeObject = nullptr;
    SphereCollider* probe = nullptr;
    std::vector<std::string> emojis;
};

TEST_F(EarElement, OnlyTriggersTaggedInstrumentHitAndOnlyWhileTouchingForReal) {
    // Two are registered but only one is made, so the check for 1 left tells a count down by one
    // from a drop to zero.
    StartTurns({{EarElementType::Debris, 2}});
    auto& debris = Make("Debris", {0, 0.5f, 1});
    // A solid collider tagged "Instrument" and an untagged trigger do nothing.
    GameObject& solid = GameObject::Create("Solid");
    solid.SetTag("Instrument");
    debris.OnTriggerEnter(solid.AddComponent<SphereCollider>());
    GameObject& plain = GameObject::Create("Plain");
    auto& plainTrigger = plain.AddComponent<SphereCollider>();
    plainTrigger.SetIsTrigger(true);
    debris.OnTriggerEnter(plainTrigger);
    EXPECT_FALSE(debris.IsCollected());

    // A real contact: a body carrying the probe moves onto the element.
    auto& body = probeObject->AddComponent<Rigidbody>();
    // The target is 0.05 from the element's position, within the probe's 0.1 radius, so this
    // contact comes from the physics step and not from a direct call.
    body.MovePosition({0, 0.45f, 1});
    Frames(3);
    EXPECT_TRUE(debris.IsCollected());
    EXPECT_FALSE(debris.ElementCollider()->Enabled());
    EXPECT_EQ(Count("EarElementCollectedEvent"), 1);
    EXPECT_EQ(EarLevelManager::ElementsLeft(EarElementType::Debris), 1);
    EXPECT_EQ(Haptics(), std::vector<std::string>{"MediumImpact"});
    EXPECT_EQ(emojis, std::vector<std::string>{"Happy"});
}

TEST_F(EarElement, TheWrongInstrumentIgnoresWaxAndHurtsAPimple) {
    StartTurns({{EarElementType::Debris, 1}, {EarElementType::Pimple, 1}, {EarElementType::Wax, 1}});
    auto& wax = Make("Wax");
    auto& pimple = Make("Pimple", {0, -0.5f, 1});
    wax.OnTriggerEnter(*probe);
    // The ignored touch must leave the wax open to a later hit by its own instrument.
    EXPECT_TRUE(wax.CanHit());
    EXPECT_EQ(Count("EarElementIFocusEvent"), 0);

    pimple.OnTriggerEnter(*probe);
    EXPECT_EQ(pimple.AmountHealth(), 4);
    const auto vfx = Events("SpawnVfxEvent");
    ASSERT_EQ(vfx.size(), 1u);
    EXPECT_EQ(vfx[0]["fields"]["VfxType"], "PimpleHit");
    // The effect appears at the pimple's place, not at the probe's, which is still at y -5.
    EXPECT_EQ(vfx[0]["fields"]["SpawnPosition"], json({0.0, -0.5, 1.0}));
    EXPECT_EQ(Shakes(), (std::vector<std::pair<int, int>>{{30, 8}}));
    EXPECT_EQ(emojis, std::vector<std::string>{"Sad"});
    EXPECT_EQ(Haptics(), std::vector<std::string>{"RigidImpact"});
}

TEST_F(EarElement, APimpleBurstsOnItsFifthHurtAndTouchesDuringAJoltCountOnce) {
    StartTurns({{EarElementType::Debris, 1}, {EarElementType::Pimple, 1}});
    auto& pimple = Make("Pimple");
    for (int hurt = 1; hurt <= 5; ++hurt) {
        pimple.OnTriggerEnter(*probe);
        // At 60 frames a second these 3 frames are 0.05 s, and the 12 after the second touch make
        // 0.25 s, past the jolt. Each pass therefore costs one health: 4, 3, 2, 1, 0.
        Frames(3);
        pimple.OnTriggerEnter(*probe);  // within the 0.2 s jolt: ignored
        EXPECT_EQ(pimple.AmountHealth(), 5 - hurt);
        Frames(12);                     // the jolt is over
    }
    EXPECT_FALSE(pimple.PimpleActive());
    EXPECT_EQ(Count("EarLevelFailedEvent"), 1);
    const auto shakes = Shakes();
    ASSERT_EQ(shakes.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(shakes[static_cast<std::size_t>(i)], std::make_pair(30, 8));
    EXPECT_EQ(shakes[4], std::make_pair(60, 50));
    const auto vfx = Events("SpawnVfxEvent");
    // Five hurts give six effects, since the burst adds its explosion at the end. Shakes stay at
    // five, because the burst's longer and stronger one takes the place of the fifth small one.
    ASSERT_EQ(vfx.size(), 6u);
    EXPECT_EQ(vfx[5]["fields"]["VfxType"], "PimpleExplosion");
    EXPECT_EQ(vfx[5]["fields"]["SpawnRotation"], json({0.0, 0.0, 0.0}));
    // Burst: it shrinks away and never reacts again.
    Frames(15);
    EXPECT_FLOAT_EQ(pimple.GetTransform().LocalScale().x, 0.0f);
    pimple.OnTriggerEnter(*probe);
    EXPECT_EQ(Count("SpawnVfxEvent"), 6);
    EXPECT_EQ(Count("EarLevelFailedEvent"), 1);
}

// Wax in focus: what the blend shape shows for a series of increments.
TEST_F(EarElement, PullProgressShowsOnlyNewHighs) {
    // Both lists run in step, one shown value for each increment. A -1 cannot come first, because
    // the check then reads the value before it.
    struct Case {
        std::vector<float> increments;
        std::vector<float> shown;  // after each call; -1: collected by that call
    };
    // The weight is the highest running sum so far, starting from 0. In the first case the sums
    // are 60, 30, 50, 70, so 60 stays until 70 passes it. In the last they are -10, -5, 25: the
    // sum itself may go below zero, or the third value would be 35. Ten times 10 reaches 100,
    // which collects the wax.
    const std::vector<Case> cases = {
        {{60, -30, 20, 20}, {60, 60, 60, 70}},
        {{10, 10, 10, 10, 10, 10, 10, 10, 10, 10}, {10, 20, 30, 40, 50, 60, 70, 80, 90, -1}},
        {{0, 0}, {0, 0}},
        {{-10, 5, 30}, {0, 0, 25}},
    };
    // Only one of the four cases collects its wax, so with ten registered the wax turn lasts
    // through all of them.
    StartTurns({{EarElementType::Wax, 10}});
    for (const Case& c : cases) {
        auto& wax = Make("Wax");
        wax.OnTriggerEnter(*probe);
        ASSERT_EQ(Count("EarElementIFocusEvent"), 1);
        BlendShapes* shape = wax.SkinnedMeshRenderer();
        ASSERT_NE(shape, nullptr);
        for (std::size_t i = 0; i < c.increments.size(); ++i) {
            wax.UpdateSkinMesh(c.increments[i]);
            if (c.shown[i] < 0) {
                EXPECT_TRUE(wax.IsCollected()) << "call " << i;
                // The collecting call does not move the shape any more: it stays at 90 and never
                // shows 100.
                EXPECT_FLOAT_EQ(shape->GetBlendShapeWeight(0), c.shown[i - 1]);
            } else {
                EXPECT_FALSE(wax.IsCollected()) << "call " << i;
                EXPECT_FLOAT_EQ(shape->GetBlendShapeWeight(0), c.shown[i]) << "call " << i;
            }
        }
        GameObject::Destroy(wax.GetGameObject());
        Frames(1);
        // Clearing comes after the frame, so anything that frame records goes too and the next
        // case again counts exactly one focus event.
        trace::ClearCaptured();
    }
}

TEST_F(EarElement, PullingShakesReactsAndTicksAboutEveryShakeOnly) {
    StartTurns({{EarElementType::Hair, 1}});
    auto& hair = Make("Hair");
    hair.OnTriggerEnter(*probe);
    // Shakes begin at about 0, 0.35 and 0.70 s; a fourth would be due at 1.05 s, just after the
    // loop ends.
    for (int i = 0; i < 60; ++i) {  // one second of pulling, +1 a frame
        hair.UpdateSkinMesh(1.0f);
        Frames(1);
    }
    // A shake lasts 0.35 s: three in a second, each with a reaction and a tick.
    EXPECT_EQ(emojis, (std::vector<std::string>{"Normal", "Normal", "Normal"}));
    EXPECT_EQ(Haptics(), (std::vector<std::string>{"LightImpact", "LightImpact", "LightImpact"}));
    // No increment: no shake.
    emojis.clear();
    // Half a second is longer than one shake, so a shake still running from the loop above ends in
    // this time and a new one would show.
    for (int i = 0; i < 30; ++i) {
        hair.UpdateSkinMesh(0.0f);
        Frames(1);
    }
    EXPECT_TRUE(emojis.empty());
}

TEST_F(EarElement, APimpleEvaporatesIn200CallsAndCountsDownWithoutTheCollectedEvent) {
    StartTurns({{EarElementType::Pimple, 1}});
    auto& pimple = Make("Pimple");
    // No frame runs between the calls, so progress depends on the number of calls and not on time.
    // Stopping at 199 checks the limit from both sides.
    for (int i = 0; i < 199; ++i) pimple.EvaporatePimple();
    EXPECT_FALSE(pimple.IsCollected());
    pimple.EvaporatePimple();
    EXPECT_TRUE(pimple.IsCollected());
    EXPECT_FALSE(pimple.ElementCollider()->Enabled());
    EXPECT_EQ(Count("EarElementCollectedEvent"), 0);
    EXPECT_EQ(Count("EarLevelDoneEvent"), 1);  // the level's only pimple
    pimple.EvaporatePimple();                  // a cast after the end changes nothing
    EXPECT_EQ(Count("EarLevelDoneEvent"), 1);
    Frames(20);
    EXPECT_FLOAT_EQ(pimple.GetTransform().LocalScale().x, 0.0f);
}

TEST_F(EarElement, ClearingHidesCollectedElementsOnly) {
    StartTurns({{EarElementType::Debris, 3}});
    auto& a = Make("Debris", {0, 0.5f, 1});
    auto& b = Make("Debris", {0, -0.5f, 1});
    a.OnTriggerEnter(*probe);
    // No frame follows before the checks, so the hiding has to happen within Publish itself.
    fw::PubSubManager::Publish(game::ClearEarElementsCollectedEvent{});
    EXPECT_FALSE(a.GetGameObject().ActiveSelf());
    EXPECT_TRUE(b.GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace ec::game::test
