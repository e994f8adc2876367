// The Ear screen's instrument icons and the level caption of both locations.
#include <gtest/gtest.h>
#include <string>
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/PubSubManager.h"
#include "framework/flow/FadeGameManager.h"
#include "framework/flow/SceneLocationManager.h"
#include "game/core/events/EarEvents.h"
#include "game/core/events/RoomEvents.h"
#include "game/presentation/AllLocationsScreen.h"
#include "game/presentation/EarLocationScreen.h"
#include "game/presentation/UIInstrumentTypeEL.h"
#include "game/progression/ActivatePanelEvent.h"
#include "game/progression/EarLevelManager.h"
#include "game/progression/InstrumentsManager.h"
#include "tests/support/EngineFixture.h"

namespace ec::game {
namespace {

using fw::PubSubManager;

// Runs the Ear screen's icon row and the level caption on a small scene written as JSON, and
// steers them through published events, EarLevelManager and the fade callback. The fixture
// initialises the managers, writes the scene and loads it before a test acts. Registered ear
// elements pick the icons, AllElementSpawned opens them, and collecting elements moves the
// highlight on. The caption answers to a fade in the Ear, and to the camera or the opening
// elements in the Room. The last test needs no scene and works on two bare objects.
const glm::vec4 kActive{1, 0.8f, 0.2f, 1};
const glm::vec4 kIdle{0.5f, 0.5f, 0.5f, 1};

// Measures the distance over all four channels, alpha included; exact equality would be too strict
// for floats that went through JSON and a colour change.
bool Same(const glm::vec4& a, const glm::vec4& b) { return glm::length(a - b) < 1e-5f; }

// Starts with empty arrays so that callers can push into them. Pushing copies the value, so a
// child has to be complete before it goes into its parent.
nlohmann::json Object(const std::string& name) {
    return {{"name", name}, {"components", nlohmann::json::array()}, {"children", nlohmann::json::array()}};
}

nlohmann::json Icon(const std::string& type) {
    // References inside the scene are full paths from the Canvas, so this prefix has to match the
    // objects SetUp nests.
    const std::string path = "Canvas/Ear Location Screen/Instruments Panel/" + type;
    // A scale other than 1 lets the tests tell an icon back at its authored size from one reset to
    // 1.
    return {{"name", type},
            {"scale", {0.8, 0.8, 0.8}},
            {"components", {{{"type", "UIInstrumentTypeEL"}, {"instrumentType", type}, {"isDoneIcon", path + "/Done"},
                             {"bgImage", path + "/Background"}, {"activeBgColor", {kActive.r, kActive.g, kActive.b, kActive.a}},
                             {"noActiveBgColor", {kIdle.r, kIdle.g, kIdle.b, kIdle.a}}}}},
            {"children", {{{"name", "Background"}, {"components", {{{"type", "Image"}}}}}, {{"name", "Done"}}}}};
}

class Screens : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        InstrumentsManager::Initialize();
        EarLevelManager::Initialize();
        const std::string row = "Canvas/Ear Location Screen/Instruments Panel";
        nlohmann::json earScreen = Object("Ear Location Screen");
        // Spacing() reaches a derived fixture's override because SetUp runs after construction.
        // The list order, Brush, Hook, Tweezers, Laser, is the order in which the icons open.
        earScreen["components"].push_back({{"type", "EarLocationScreen"}, {"screenType", "EarLocation"}, {"instrumentsPanel", row}, {"iconSpacing", Spacing()},
                                           {"instrumentTypeElList", {row + "/Brush", row + "/Hook", row + "/Tweezers", row + "/Laser"}}});
        nlohmann::json panel = Object("Instruments Panel");
        for (const char* t : {"Brush", "Hook", "Tweezers", "Laser"}) panel["children"].push_back(Icon(t));
        earScreen["children"].push_back(panel);

        const std::string caption = "Canvas/All Locations Screen/Level Info Panel";
        nlohmann::json allScreen = Object("All Locations Screen");
        allScreen["components"].push_back({{"type", "AllLocationsScreen"}, {"screenType", "AllLocation"},
                                           {"levelInfoPanel", caption}, {"levelText", caption + "/Level Text"}});
        nlohmann::json info = Object("Level Info Panel");
        nlohmann::json text = Object("Level Text");
        text["components"].push_back({{"type", "Text"}});
        info["children"].push_back(text);
        allScreen["children"].push_back(info);

        nlohmann::json canvas = Object("Canvas");
        canvas["components"].push_back({{"type", "Canvas"}});
        canvas["children"] = {earScreen, allScreen};
        WriteAsset("scenes/Test Scene A", {{"name", "Test Scene A"}, {"objects", {canvas}}});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the lookups below do
        // not run without a loaded scene.
        ASSERT_TRUE(SceneManager::LoadNow(0));
    }
    virtual float Spacing() const { return 0.0f; }
    // Takes paths relative to the Canvas, unlike the full ones in the JSON.
    static GameObject& Obj(const std::string& path) { return GameObject::Find("Canvas")->GetTransform().Find(path)->GetGameObject(); }
    static float ScaleOf(const std::string& path) { return Obj(path).GetTransform().LocalScale().x; }
    static UIInstrumentTypeEL& IconOf(const std::string& type) {
        return *Obj("Ear Location Screen/Instruments Panel/" + type).GetComponent<UIInstrumentTypeEL>();
    }
};

TEST_F(Screens, IconsOpenForTheLevelsInstrumentsInListOrderAndFollowTheTurns) {
    EXPECT_EQ(ScaleOf("Ear Location Screen/Instruments Panel"), 0.0f);
    for (const char* t : {"Brush", "Hook", "Tweezers", "Laser"}) EXPECT_FALSE(IconOf(t).GetGameObject().ActiveSelf()) << t;
    PubSubManager::Publish(ActivateNextInstrumentEvent{});  // no instrument in use yet: nothing
    PubSubManager::Publish(UIInstrumentDoneEvent{});

    // Laser before Hook in registration: the icons still open in the list's order.
    EarLevelManager::AddElementsTypes(EarElementType::Pimple, 1);
    EarLevelManager::AddElementsTypes(EarElementType::Wax, 1);
    // Wax calls for Hook and Pimple for Laser. Their icons become active within this call, with no
    // frame between, but still at scale 0.
    EarLevelManager::AllElementSpawned();
    EXPECT_FALSE(IconOf("Brush").GetGameObject().ActiveSelf());
    EXPECT_FALSE(IconOf("Tweezers").GetGameObject().ActiveSelf());
    ASSERT_TRUE(IconOf("Hook").GetGameObject().ActiveSelf());
    ASSERT_TRUE(IconOf("Laser").GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(IconOf("Hook").InitScale(), 0.8f);  // read from its authored scale
    EXPECT_EQ(IconOf("Hook").GetTransform().LocalScale().x, 0.0f);

    Frames(33);  // 0.55 s: the hook's opens at 0.5, the laser's at 0.6
    EXPECT_GT(IconOf("Hook").GetTransform().LocalScale().x, 0.0f);
    EXPECT_EQ(IconOf("Laser").GetTransform().LocalScale().x, 0.0f);
    // 39 frames make 0.65 s, past the laser's 0.6.
    Frames(6);
    EXPECT_GT(IconOf("Laser").GetTransform().LocalScale().x, 0.0f);

    Frames(60);  // the hook is in use: highlighted
    EXPECT_NEAR(ScaleOf("Ear Location Screen/Instruments Panel"), 1.0f, 1e-5f);
    EXPECT_NEAR(IconOf("Hook").GetTransform().LocalScale().x, 1.3f, 1e-5f);
    EXPECT_TRUE(Same(IconOf("Hook").BgImage()->Color(), kActive));
    EXPECT_NEAR(IconOf("Laser").GetTransform().LocalScale().x, 0.8f, 1e-5f);
    EXPECT_TRUE(Same(IconOf("Laser").BgImage()->Color(), kIdle));
    EXPECT_EQ(IconOf("Hook").IsDoneIcon()->GetTransform().LocalScale().x, 0.0f);

    // Only one Wax was registered, so a single collection finishes Hook's work.
    EarLevelManager::EarElementCollected(EarElementType::Wax);  // the hook's turn ends, the laser's begins
    Frames(65);
    EXPECT_NEAR(IconOf("Hook").GetTransform().LocalScale().x, 0.8f, 1e-5f);
    EXPECT_NEAR(IconOf("Hook").IsDoneIcon()->GetTransform().LocalScale().x, 1.0f, 1e-5f);
    EXPECT_TRUE(Same(IconOf("Hook").BgImage()->Color(), kActive));  // keeps the active colour
    EXPECT_NEAR(IconOf("Laser").GetTransform().LocalScale().x, 1.3f, 1e-5f);
    EXPECT_TRUE(Same(IconOf("Laser").BgImage()->Color(), kActive));
    EXPECT_EQ(IconOf("Laser").IsDoneIcon()->GetTransform().LocalScale().x, 0.0f);
}

TEST_F(Screens, DestroyedScreenLeavesNoHandlers) {
    // The count of 1 proves the screen had subscribed; without it the zero below would also hold
    // for a screen that never listened.
    ASSERT_EQ(PubSubManager::NonParameterizedCount<ActivatePanelEvent>(), 1u);
    // The load is only requested here and takes place in the next frame, so scene B can still be
    // written afterwards but must exist before Frames(1).
    SceneManager::LoadScene(1);
    WriteAsset("scenes/Test Scene B", {{"name", "Test Scene B"}, {"objects", nlohmann::json::array()}});
    Frames(1);
    EXPECT_EQ(PubSubManager::NonParameterizedCount<ActivatePanelEvent>(), 0u);
    EXPECT_EQ(PubSubManager::NonParameterizedCount<ActivateNextInstrumentEvent>(), 0u);
    EXPECT_EQ(PubSubManager::NonParameterizedCount<UIInstrumentDoneEvent>(), 0u);
    EXPECT_EQ(PubSubManager::NonParameterizedCount<CameraStartAnimationDoneEvent>(), 0u);
    EXPECT_EQ(PubSubManager::NonParameterizedCount<OpenRoomScreenElementsEvent>(), 0u);
    EXPECT_EQ(fw::FadeGameManager::OnFadeComplete().Count(), 1u);  // the do-nothing default
}

class SpacedScreens : public Screens {
protected:
    float Spacing() const override { return 160.0f; }
};

TEST_F(SpacedScreens, ShownIconsAreCentredInTheRow) {
    EarLevelManager::AddElementsTypes(EarElementType::Wax, 1);
    EarLevelManager::AddElementsTypes(EarElementType::Pimple, 1);
    EarLevelManager::AllElementSpawned();
    // Two shown icons share the row: (0 - 0.5) * 160 = -80 and (1 - 0.5) * 160 = 80. If hidden
    // icons kept their places, Laser, last of four, would sit at 1.5 * 160 = 240.
    EXPECT_FLOAT_EQ(IconOf("Hook").GetTransform().LocalPosition().x, -80.0f);
    EXPECT_FLOAT_EQ(IconOf("Laser").GetTransform().LocalPosition().x, 80.0f);
}

struct CaptionCase {
    const char* name;
    void (*request)();
    bool shown;
};

// GoogleTest finds this through the argument's namespace, so a failing case prints its name
// instead of raw bytes.
void PrintTo(const CaptionCase& c, std::ostream* os) { *os << c.name; }

class Caption : public Screens, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(Caption, PopsInOnlyWhenItsLocationOpens) {
    // Set before the request, because the caption's text is written when a request arrives.
    EarLevelManager::OverrideLevelForRun(6, 7);
    const std::string panel = "All Locations Screen/Level Info Panel";
    EXPECT_EQ(ScaleOf(panel), 0.0f);
    GetParam().request();
    Frames(45);
    auto* text = Obj(panel + "/Level Text").GetComponent<Text>();
    if (!GetParam().shown) {
        EXPECT_EQ(ScaleOf(panel), 0.0f);
        // The empty text shows that the request was ignored, not merely that the panel had no time
        // to grow.
        EXPECT_EQ(text->String(), "");
        return;
    }
    EXPECT_NEAR(ScaleOf(panel), 1.0f, 1e-5f);
    EXPECT_EQ(text->String(), "Level 7");
    // Each request sets the text again and leaves the panel at 1.
    EarLevelManager::OverrideLevelForRun(7, 8);
    GetParam().request();
    Frames(45);
    EXPECT_NEAR(ScaleOf(panel), 1.0f, 1e-5f);
    EXPECT_EQ(text->String(), "Level 8");
}

// Has to run before the fade callback, because the same fade shows the caption in the Ear and not
// in the Room.
void Location(fw::SceneLocationType t) { fw::SceneLocationManager::SetSceneLocationType(t); }

// The Room's own fade does not bring the caption: a fresh Room shows it when the camera is done,
// while a return from a level ignores the camera, leaving it to the opening elements. Case names
// become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Requests, Caption,
    ::testing::Values(
        CaptionCase{"EarUncovered", [] { Location(fw::SceneLocationType::Ear); fw::FadeGameManager::OnFadeComplete()(fw::FadeType::FadeOut); }, true},
        CaptionCase{"EarCovered", [] { Location(fw::SceneLocationType::Ear); fw::FadeGameManager::OnFadeComplete()(fw::FadeType::FadeIn); }, false},
        CaptionCase{"RoomUncovered", [] { Location(fw::SceneLocationType::Room); fw::FadeGameManager::OnFadeComplete()(fw::FadeType::FadeOut); }, false},
        CaptionCase{"FreshRoomCameraDone", [] { PubSubManager::Publish(CameraStartAnimationDoneEvent{}); }, true},
        CaptionCase{"BackFromLevelCameraDone", [] { EarLevelManager::SetBackFromGameLevel(true); PubSubManager::Publish(CameraStartAnimationDoneEvent{}); }, false},
        CaptionCase{"RoomElementsOpen", [] { PubSubManager::Publish(OpenRoomScreenElementsEvent{}); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UIInstrumentTypeNames, TheAuthoringHookNamesActiveIconsOnly) {
    // There is no fixture here, so the test makes its own engine before the first GameObject.
    Engine engine(EngineConfig{{"Test Scene A"}});
    GameObject& active = GameObject::Create("Icon");
    GameObject& inactive = GameObject::Create("Other");
    inactive.SetActive(false);
    // Both objects get the same component and type, so the active flag alone accounts for the
    // different names.
    for (GameObject* o : {&active, &inactive}) {
        nlohmann::json j{{"instrumentType", "Tweezers"}};
        Fields f(j, "test", o->Name());
        auto& icon = o->AddComponent<UIInstrumentTypeRL>();
        icon.Read(f);
        icon.OnValidate();
    }
    EXPECT_EQ(active.Name(), "Instrument_RL_Tweezers");
    EXPECT_EQ(inactive.Name(), "Other");
}

}  // namespace
}  // namespace ec::game
