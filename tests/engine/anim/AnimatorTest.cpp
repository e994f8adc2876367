// The Animator: integer parameters choose the state at the next update, clips
// pose the bones (unkeyed ones back at their authored pose), the end of a clip
// tells the object's receivers once and goes on to the next state, and
// showing the object again starts over.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/scene/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineFixture.h"

namespace ec {
namespace {

// Drives an Animator by hand over a small object tree and checks state, pose and events after each
// step. SetUp builds a root with a Rig bone that has a Head and an Arm under it, then adds this
// receiver and the Animator to the root and sets the controller parsed from Controller(). A test
// sets integer parameters, moves time with Run or Advance, then reads bones through Bone and
// events through the receiver's list. The last test needs none of that tree: it only feeds broken
// JSON to the controller reader and looks at what was logged.
class Receiver : public Component, public AnimationEventReceiver {
    EC_COMPONENT(Receiver)
public:
    std::vector<std::string> got;
    std::string hideOn;  // hides the object when told this
    // The call is recorded before the object is hidden, so a receiver that hides its own object
    // still shows that it was told. Returning false means "not taken"; the test of unknown events
    // relies on that answer to get its warning.
    bool OnAnimationEvent(std::string_view function) override {
        got.emplace_back(function);
        if (function == hideOn) GetGameObject().SetActive(false);
        return function != "Unknown";
    }
};

nlohmann::json Controller() {
    return nlohmann::json::parse(R"({
      "parameters": [{"name": "State", "default": 0}],
      "defaultState": "None", "transitionDuration": 0.2,
      "states": [
        {"name": "None"},
        {"name": "Walk", "parameter": "State", "equals": 1, "next": "Idle",
         "clip": {"length": 1.0, "endEvent": "Arrived",
                  "tracks": [{"path": "Rig", "property": "Position", "interpolation": "Linear",
                              "keys": [[0, 0, 0, 0], [1, 2, 0, 0]]}]}},
        {"name": "Idle", "parameter": "State", "equals": 2,
         "clip": {"length": 0.5, "loop": true, "endEvent": "NeverForLoops",
                  "tracks": [{"path": "Rig/Head", "property": "Rotation", "interpolation": "Linear",
                              "keys": [[0, 0, 0, 0], [0.5, 0, 90, 0]]}]}},
        {"name": "Wave", "parameter": "State", "equals": 3,
         "clip": {"length": 0.5, "endEvent": "Unknown",
                  "tracks": [{"path": "Rig/Arm", "property": "Scale", "keys": [[0, 1, 1, 1], [0.5, 1, 2, 1]]},
                             {"path": "Rig/Tail", "property": "Scale", "keys": [[0, 1, 1, 1]]}]}}
      ]})");
}

class AnimatorTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject& root = GameObject::Create("Patient");
        GameObject& rig = GameObject::Create("Rig", &root.GetTransform());
        // The y of 0.5 tells a bone put back at its authored pose from one merely reset to zero.
        // Walk keys y as 0 throughout, so y can only read 0.5 again once the authored pose is
        // back.
        rig.GetTransform().SetLocalPosition({0, 0.5f, 0});  // the authored pose
        GameObject::Create("Head", &rig.GetTransform());
        GameObject::Create("Arm", &rig.GetTransform());
        receiver = &root.AddComponent<Receiver>();
        anim = &root.AddComponent<Animator>();
        auto controller = Resources::ReadAs<AnimatorController>(Controller(), "test controller");
        // A rejected controller comes back as null. A fatal failure in SetUp keeps the test body
        // from running, so the pointers below are not used while still null.
        ASSERT_NE(controller, nullptr);
        anim->SetController(controller);
        object = &root;
    }
    // The result of Find is dereferenced unchecked, so the path must name a bone made in SetUp.
    // "Rig/Tail" would not do.
    Transform& Bone(const char* path) { return *object->GetTransform().Find(path); }
    // Advances in equal steps without running engine frames. The small tolerance absorbs the
    // rounding of the summed float time, which could otherwise add a step: Run(0.95f) makes 19
    // steps of 0.05. A length that is no multiple of the step is rounded up to the next whole
    // step.
    void Run(float seconds, float step = 0.05f) {
        for (float t = 0; t < seconds - 1e-4f; t += step) anim->Advance(step);
    }

    GameObject* object = nullptr;
    Animator* anim = nullptr;
    Receiver* receiver = nullptr;
};

// Checked by the compiler, so the hash must stay usable in constant expressions. Names that differ
// only in case must not share a hash.
static_assert(Animator::StringToHash("State") != Animator::StringToHash("state"));

TEST_F(AnimatorTest, AParameterChangeEntersItsStateAtTheNextUpdateAndTheClipPosesTheBones) {
    EXPECT_EQ(anim->CurrentStateName(), "None");
    anim->SetInteger("State", 1);
    EXPECT_EQ(anim->GetInteger(Animator::StringToHash("State")), 1);
    EXPECT_EQ(anim->CurrentStateName(), "None");  // not before the update
    // The whole step counts in the state it enters: 0.5 s into the one-second Walk gives x = 1 and
    // a normalized time of 0.5.
    anim->Advance(0.5f);
    EXPECT_EQ(anim->CurrentStateName(), "Walk");
    EXPECT_FALSE(anim->IsInTransition());  // the first change after showing snaps
    EXPECT_NEAR(Bone("Rig").LocalPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(anim->NormalizedTime(), 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, TheEndOfAClipTellsTheReceiversOnceThenGoesOnToTheNextState) {
    anim->SetInteger("State", 1);
    // 19 steps reach 0.95 s of the one-second clip, just short of its end, so no event may have
    // come yet.
    Run(0.95f);
    EXPECT_TRUE(receiver->got.empty());
    // Summed steps of 0.05 may land slightly under 1.0, so the end can fall one step later than
    // exact arithmetic says. The loop stops at the first event, before a further update could
    // blend the last pose away.
    for (int i = 0; i < 4 && receiver->got.empty(); ++i) anim->Advance(0.05f);
    EXPECT_EQ(receiver->got, std::vector<std::string>{"Arrived"});
    EXPECT_NEAR(Bone("Rig").LocalPosition().x, 2.0f, 1e-5f);  // the last pose was shown first
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    // Half of the 0.2 s transition. The checks below ask only for a value between the two poses,
    // which leaves the shape of the fade open.
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->IsInTransition());
    const float midFade = Bone("Rig").LocalPosition().x;  // Idle does not key the rig: back to its authored pose
    EXPECT_GT(midFade, 0.0f);
    EXPECT_LT(midFade, 2.0f);
    // Three seconds are six rounds of Idle's 0.5 s clip, and its end event must not show up. State
    // also still holds 1 here: if that old value were acted on again, Walk would restart and a
    // second "Arrived" would be recorded.
    Run(3.0f);
    EXPECT_EQ(receiver->got, std::vector<std::string>{"Arrived"});  // a looping clip never ends
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_NEAR(Bone("Rig").LocalPosition().x, 0.0f, 1e-5f);
    EXPECT_NEAR(Bone("Rig").LocalPosition().y, 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, SettingTheSameValueAgainOrAValueOfNoStateChangesNothing) {
    anim->SetInteger("State", 2);
    Run(0.3f);
    ASSERT_EQ(anim->CurrentStateName(), "Idle");
    // About 0.3 s, so the 0.05 s added below stays under Idle's 0.5 s length and the comparison
    // does not cross a loop. A restart of the state would show as a time near 0.05 instead.
    const float played = anim->StateTime();
    anim->SetInteger("State", 2);
    // Replaces the 2 before any update sees it. No state asks for 7, so Idle simply plays on.
    anim->SetInteger("State", 7);
    anim->Advance(0.05f);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    EXPECT_NEAR(anim->StateTime(), played + 0.05f, 1e-5f);
    // Only the value at the update counts: 1 then 2 in one frame enters Idle, never Walk.
    anim->SetInteger("State", 1);
    anim->SetInteger("State", 2);
    anim->Advance(0.05f);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ShowingTheObjectAgainStartsOverAtTheDefaults) {
    anim->SetInteger("State", 1);
    Run(0.5f);
    // Rig stands near x = 1 by now, halfway through Walk, so the checks after showing the object
    // can tell a reset from a pose left as it was.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(anim->CurrentStateName(), "None");
    EXPECT_EQ(anim->GetInteger("State"), 0);
    EXPECT_NEAR(Bone("Rig").LocalPosition().x, 0.0f, 1e-5f);  // the authored pose at once
    // The value went back to 0 with the reset, so 1 is a change again and enters Walk afresh. The
    // snap applies again too: 0.25 s into the clip gives x = 0.5 with no transition.
    anim->SetInteger("State", 1);
    anim->Advance(0.25f);
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_NEAR(Bone("Rig").LocalPosition().x, 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, AReceiverThatHidesTheObjectStopsTheAnimatorThere) {
    receiver->hideOn = "Arrived";
    anim->SetInteger("State", 1);
    // 22 steps, which go past the end of Walk at about step 20. The receiver hides the object from
    // inside that Advance, and the steps that follow run on a hidden object without a second
    // event.
    Run(1.1f);
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(receiver->got, std::vector<std::string>{"Arrived"});
    object->SetActive(true);
    EXPECT_EQ(anim->CurrentStateName(), "None");
}

TEST_F(AnimatorTest, UnknownEventsParametersAndBonesAreReportedAndTheRestPlays) {
    // Rig/Tail does not exist: one error at binding, the arm still plays.
    EXPECT_EQ(log::Count(log::Level::Error), 1);
    anim->SetInteger("Mood", 1);
    // A second use of the same unknown name adds no warning, so the count stays at 1.
    anim->SetInteger("Mood", 2);
    EXPECT_EQ(log::Count(log::Level::Warn), 1);
    anim->SetInteger("State", 3);
    // Runs past Wave's 0.5 s. With no next state to go to, the arm keeps its last key, a y scale
    // of 2, and the event is still sent only once.
    Run(0.6f);
    EXPECT_NEAR(Bone("Rig/Arm").LocalScale().y, 2.0f, 1e-5f);
    EXPECT_EQ(receiver->got, std::vector<std::string>{"Unknown"});
    EXPECT_EQ(log::Count(log::Level::Warn), 2);  // nobody took "Unknown"
}

TEST_F(AnimatorTest, BadControllersAreRejectedWithTheFieldNamed) {
    struct Case {
        const char* what;
        const char* json;
        const char* field;
    };
    // Each entry gives the broken JSON and the path of the field the log must name. In the keys
    // case the times run 1 then 0, while a track needs them in rising order.
    const Case cases[] = {
        {"next names no state", R"({"states": [{"name": "A", "next": "B"}]})", "states[0].next"},
        {"next after a loop", R"({"states": [{"name": "A", "next": "A", "clip": {"loop": true}}]})", "states[0].next"},
        {"condition on no parameter", R"({"states": [{"name": "A", "parameter": "State"}]})", "states[0].parameter"},
        {"keys out of order", R"({"states": [{"name": "A", "clip": {"tracks": [{"keys": [[1, 0, 0, 0], [0, 0, 0, 0]]}]}}]})",
         "states[0].clip.tracks[0].keys"},
        {"two states of one name", R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name"},
        {"no states", R"({"states": []})", "states"},
    };
    for (const auto& c : cases) {
        // Both the counts and the captured lines pile up over the loop. The first two cases expect
        // the same field, so a message left from the first would let the second pass without
        // naming anything.
        log::ResetCounts();
        trace::ClearCaptured();
        EXPECT_EQ(Resources::ReadAs<AnimatorController>(nlohmann::json::parse(c.json), "bad.json"), nullptr) << c.what;
        EXPECT_EQ(log::Count(log::Level::Error), 1) << c.what;
        bool named = false;
        // The field is searched together with its quotes. Without them "states" would also be
        // found inside "states[0].next", and the last case would accept a message about another
        // field.
        for (const auto& l : trace::Captured())
            if (l["kind"] == "log" && l["message"].get<std::string>().find(std::string("'") + c.field + "'") != std::string::npos)
                named = true;
        EXPECT_TRUE(named) << c.what;
    }
}

}  // namespace
}  // namespace ec
