// The small interface widgets and the animated button on a test canvas: the
// vibration toggles, the click pop, the idle image, and PlayButtonAnimations'
// opening, closing and clicks.
#include <gtest/gtest.h>
#include <string>
#include "engine/core/Trace.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "framework/core/FenworkSaveKeys.h"
#include "framework/core/SaveManager.h"
#include "framework/vibration/VibrationManager.h"
#include "game/presentation/PlayButtonAnimations.h"
#include "game/presentation/UIImageRotateStateAnimation.h"
#include "tests/support/EngineFixture.h"

namespace ec::game {
namespace {

using fw::VibrationManager;

// The node serves as its own vibration button and names itself by the full path "Canvas/<name>",
// so it has to sit directly under the Canvas. The child "Off" is the icon its controller shows
// while vibration is off. The name "Toggle B" alone gets scaleDirection -1, and any other name
// gets 1.
nlohmann::json Toggle(const std::string& name) {
    const std::string path = "Canvas/" + name;
    return {{"name", name},
            {"components", {{{"type", "Image"}}, {{"type", "Button"}},
                            {{"type", "VibrationController"}, {"vibrationButton", path}, {"turnedOffVibrationIcons", {path + "/Off"}}},
                            {{"type", "ClickUIButtonAnimation"}, {"button", path}, {"scaleDirection", name == "Toggle B" ? -1 : 1}}}},
            {"children", {{{"name", "Off"}, {"components", {{{"type", "Image"}}}}}}}};
}

class Widgets : public test::EngineFixture {
protected:
    // The setting is saved before VibrationManager starts and the scene loads last, so the toggles
    // are created with the setting already in place. Scene index 0 has to be the scene written
    // here.
    void Open(bool vibrationOn = true) {
        fw::SaveManager::Save<bool>(fw::FenworkSaveKeys::IsVibrationOn, vibrationOn);
        VibrationManager::Initialize();
        nlohmann::json idle = {{"name", "Idle Image"},
                               {"components", {{{"type", "Image"}}, {{"type", "UIImageRotateStateAnimation"}, {"useRandomDelay", true}}}}};
        nlohmann::json play = {{"name", "Play"}, {"active", false},  // never shown yet, as in the Room screen
                               {"components", {{{"type", "Image"}}, {{"type", "Button"}},
                                               {{"type", "PlayButtonAnimations"}, {"initScale", 0}, {"button", "Canvas/Play"}}}}};
        WriteAsset("scenes/Test Scene A",
                   {{"name", "Test Scene A"},
                    {"objects", {{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}},
                                  {"children", {Toggle("Toggle A"), Toggle("Toggle B"), idle, play}}}}}});
        ASSERT_TRUE(SceneManager::LoadNow(0));
    }
    // The path is relative to the Canvas, as in "Toggle A/Off", and must name an existing object,
    // since the result of Find is used unchecked. Inactive objects are reached too: Play starts
    // hidden and is fetched this way.
    static GameObject& Obj(const std::string& path) { return GameObject::Find("Canvas")->GetTransform().Find(path)->GetGameObject(); }
    static Button& ButtonOf(const std::string& path) { return *Obj(path).GetComponent<Button>(); }

    // Each comparison adds 1 for a haptic record and 0 for any other. The count runs from the
    // start of the capture, so a test compares totals and not the ticks of the last click.
    static int Haptics() {
        int n = 0;
        for (const auto& l : trace::Captured()) n += l["kind"] == "haptic";
        return n;
    }
};

TEST_F(Widgets, TogglesShowTheOffIconsFromCreationAndStayInStepWhoeverChangesTheSetting) {
    Open(false);
    EXPECT_TRUE(Obj("Toggle A/Off").ActiveSelf());  // before any click
    EXPECT_TRUE(Obj("Toggle B/Off").ActiveSelf());
    ButtonOf("Toggle A").Click();
    EXPECT_TRUE(VibrationManager::CanVibrate());
    EXPECT_FALSE(Obj("Toggle A/Off").ActiveSelf());
    EXPECT_FALSE(Obj("Toggle B/Off").ActiveSelf());
    ButtonOf("Toggle B").Click();
    EXPECT_FALSE(VibrationManager::CanVibrate());
    EXPECT_TRUE(Obj("Toggle A/Off").ActiveSelf());
    VibrationManager::SetCanVibrate(true);  // not through a toggle
    EXPECT_FALSE(Obj("Toggle B/Off").ActiveSelf());
    // The fallback is false, the opposite of what is expected, so a setting that was never saved
    // would fail here as well.
    EXPECT_TRUE(fw::SaveManager::Load<bool>(fw::FenworkSaveKeys::IsVibrationOn, false));
}

// All three clicks come before the first frame, so both pops start together and their scales can
// be read on the same frame.
TEST_F(Widgets, AClickPopsTheButtonByItsDirectionAndTicksOnlyWhileVibrationIsOn) {
    Open(true);
    Transform& a = Obj("Toggle A").GetTransform();
    Transform& b = Obj("Toggle B").GetTransform();
    // The toggle's listener comes first on these objects: the pop's tick
    // follows the setting as the click leaves it.
    ButtonOf("Toggle B").Click();  // off: the pop runs, no tick
    EXPECT_EQ(Haptics(), 0);
    ButtonOf("Toggle A").Click();  // on again: a tick
    EXPECT_EQ(Haptics(), 1);
    ButtonOf("Toggle A").Click();  // off
    EXPECT_EQ(Haptics(), 1);
    Frames(6);  // 0.1 s: at the top of the pop
    // The peak is 1 + 0.1 * direction, giving 1.1 for A and 0.9 for B. A was clicked twice, and
    // its pops must not add up to more than one.
    EXPECT_NEAR(a.LocalScale().x, 1.1f, 1e-3f);
    EXPECT_NEAR(b.LocalScale().x, 0.9f, 1e-3f);  // scaleDirection -1 dips
    // Ten frames after the clicks both scales must be back at exactly their resting size, so
    // repeated clicks leave no drift.
    Frames(4);
    EXPECT_NEAR(a.LocalScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.LocalScale().x, 1.0f, 1e-5f);
}

TEST_F(Widgets, TheIdleImageRestartsFromRestWithANewDelayEachTimeItIsShown) {
    Open();
    GameObject& image = Obj("Idle Image");
    auto* idle = image.GetComponent<UIImageRotateStateAnimation>();
    const float first = idle->Delay();
    EXPECT_GE(first, 0.2f);
    EXPECT_LE(first, 0.5f);
    // At 60 frames a second this is 1.5 s, well past the longest delay of 0.5 s, so both tweens
    // must be running by now.
    Frames(90);
    EXPECT_TRUE(idle->ScaleTween().IsActive());
    EXPECT_TRUE(idle->RotationTween().IsActive());
    EXPECT_LT(image.GetTransform().LocalScale().x, 1.0f - 1e-4f);
    image.SetActive(false);
    image.SetActive(true);
    // No frame has run since the image was shown again, so the reset must happen in the activation
    // itself and not on a later update.
    EXPECT_FLOAT_EQ(image.GetTransform().LocalScale().x, 1.0f);
    EXPECT_NEAR(glm::angle(image.GetTransform().Rotation()), 0.0f, 1e-5f);
    EXPECT_NE(idle->Delay(), first);
    EXPECT_GE(idle->Delay(), 0.2f);
    EXPECT_LE(idle->Delay(), 0.5f);
}

TEST_F(Widgets, AnAnimatedButtonOpensOnceTakesClicksOnlyWhenPoppedInAndACloseDuringThePopInKeepsItShut) {
    Open();
    GameObject& play = Obj("Play");
    auto* anim = play.GetComponent<PlayButtonAnimations>();
    Button& button = ButtonOf("Play");

    anim->OpenPanel();  // the first showing creates it: it must still count as open
    EXPECT_TRUE(anim->IsOpen());
    EXPECT_FALSE(button.Interactable());
    // The second OpenPanel falls halfway through the 20 frames. Had it restarted the pop-in, the
    // button would have had only the last 10 frames to become clickable.
    Frames(10);
    anim->OpenPanel();  // open already: nothing restarts
    Frames(10);
    EXPECT_TRUE(button.Interactable());
    EXPECT_TRUE(anim->PulseTween().IsActive());

    anim->ClosePanel();
    EXPECT_FALSE(button.Interactable());
    EXPECT_FALSE(anim->IsOpen());
    // Closing counts at once for IsOpen and clicks, but the object stays active until its closing
    // animation ends, which must be within these 49 frames.
    Frames(49);
    EXPECT_FALSE(play.ActiveSelf());

    anim->OpenPanel();
    Frames(6);  // popping in
    anim->ClosePanel();
    // Long enough for a pop-in left running to finish and make the button clickable again, which
    // the next check would catch.
    Frames(60);
    EXPECT_FALSE(button.Interactable());  // the pop-in never finished
    EXPECT_FALSE(play.ActiveSelf());

    anim->OpenPanel();
    ASSERT_TRUE(play.ActiveSelf());
    // The same 20 frames that sufficed for the first opening, so the click lands on a clickable
    // button.
    Frames(20);
    button.Click();
    // A click does not count as closing, which is why the OpenPanel below finds the panel open and
    // does nothing, while the click's own animation still hides the object within 60 frames.
    EXPECT_TRUE(anim->IsOpen());
    anim->OpenPanel();  // after a click: nothing until ClosePanel
    Frames(60);
    EXPECT_FALSE(play.ActiveSelf());
}

}  // namespace
}  // namespace ec::game
