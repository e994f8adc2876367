// Clicks: a finger down and up on a button while it is interactable, topmost
// element first (canvas order, then hierarchy order), blocking by raycast
// targets above, bubbling from a child graphic, and the "click" trace line.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "tests/support/EngineFixture.h"

namespace ec {
namespace {

// Simulated touches run through the engine's own frames, and the tests check which button
// listeners fired. A test places objects on a canvas with MakeImage or MakeButton, sends finger
// events to Input, and lets Frame pass them to the UI. The outcome is read from `clicks`, which
// the listeners fill, or from the captured trace through ClickTrace. Each finger event is followed
// by a frame before the next event of that finger, so the UI sees down and up as separate steps.
class ButtonTest : public test::EngineFixture {
public:
    void SetUp() override {
        EngineFixture::SetUp();
        canvas = &MakeCanvas("Canvas", 0);
    }
    GameObject& MakeCanvas(const char* name, int order) {
        GameObject& o = GameObject::Create(name);
        o.AddComponent<Canvas>().SetSortingOrder(order);
        return o;
    }
    // An object with an image covering [min, min + size] in pixels (bottom-left anchored).
    GameObject& MakeImage(const char* name, Transform& parent, glm::vec2 min, glm::vec2 size) {
        GameObject& o = GameObject::Create(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        // With both anchors and the pivot at zero, the anchored position is the rect's bottom-left
        // corner in canvas units, so min {100, 100} and size {200, 100} cover (100, 100) to (300,
        // 200).
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({0, 0});
        rt.SetPivot({0, 0});
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(min);
        o.AddComponent<Image>();
        return o;
    }
    Button& MakeButton(const char* name, Transform& parent, glm::vec2 min, glm::vec2 size) {
        GameObject& o = MakeImage(name, parent, min, size);
        Button& b = o.AddComponent<Button>();
        // The lambda keeps the `name` pointer and makes a string of it only when the click comes,
        // so the name has to outlive the button; the string literals used here do.
        b.OnClick().Add(Callable<void()>::Lambda(&b, [this, name] { clicks.push_back(name); }));
        return b;
    }
    void Frame() {
        Frames(1);
        UI::ProcessInput();  // no-op when the engine's frame already ran it
    }
    // Down and up each get a frame of their own, so the press is already registered when the
    // release arrives. Different points for the two make a slide.
    void Tap(glm::vec2 down, glm::vec2 up, int finger = 0) {
        Input::FingerDown(finger, down);
        Frame();
        Input::FingerUp(finger, up);
        Frame();
    }
    void Tap(glm::vec2 at) { Tap(at, at); }
    // Gives the object names of the click lines in the order they were captured. Every captured
    // line is expected to have a "kind", and every click line an "object" that holds a string.
    static std::vector<std::string> ClickTrace() {
        std::vector<std::string> out;
        for (const auto& line : trace::Captured())
            if (line["kind"] == "click") out.push_back(line["object"].get<std::string>());
        return out;
    }

    GameObject* canvas = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(ButtonTest, DownAndUpInsideClicksOnceAndTraces) {
    MakeButton("Play", canvas->GetTransform(), {100, 100}, {200, 100});
    Tap({150, 150});
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
    // The listener and the trace record the click separately, so comparing both lists shows that
    // neither misses it nor doubles it.
    EXPECT_EQ(ClickTrace(), std::vector<std::string>{"Play"});
}

TEST_F(ButtonTest, DownAndUpMustBothBeOnTheButton) {
    MakeButton("Play", canvas->GetTransform(), {100, 100}, {200, 100});
    Tap({150, 150}, {500, 500});  // slid off
    Tap({500, 500}, {150, 150});  // slid on
    EXPECT_TRUE(clicks.empty());
    // The button ends at (300, 200), so the release at (290, 190) is still inside although the
    // finger moved 140 pixels to the right.
    Tap({150, 150}, {290, 190});  // moved but stayed inside
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
}

TEST_F(ButtonTest, ANotInteractableButtonNeitherClicksNorLetsTouchesThrough) {
    MakeButton("Below", canvas->GetTransform(), {0, 0}, {400, 400});
    Button& top = MakeButton("Top", canvas->GetTransform(), {100, 100}, {100, 100});
    top.SetInteractable(false);
    // This point is inside both buttons. Top takes the touch without clicking, and Below must not
    // get it in its place.
    Tap({150, 150});
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(ClickTrace().empty());
    Tap({300, 300});  // outside the top button: the one below gets it
    EXPECT_EQ(clicks, std::vector<std::string>{"Below"});
}

TEST_F(ButtonTest, InteractableMustHoldAtTheDownAndAtTheUp) {
    Button& b = MakeButton("Play", canvas->GetTransform(), {100, 100}, {200, 100});
    // Two presses, each with one half disabled: the first goes down on a closed button and up on
    // an open one, the second the other way round. The single check at the end covers both.
    b.SetInteractable(false);
    Input::FingerDown(0, {150, 150});
    Frame();
    b.SetInteractable(true);  // opened while the finger rests
    Input::FingerUp(0, {150, 150});
    Frame();
    Input::FingerDown(0, {150, 150});
    Frame();
    b.SetInteractable(false);  // closed while pressed
    Input::FingerUp(0, {150, 150});
    Frame();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ButtonTest, TheTopmostElementTakesTheTouch) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the setup lambdas capture nothing; the
        // running test and its canvas come in as arguments.
        void (*setup)(ButtonTest&, GameObject& canvas);
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"later sibling is on top",
         [](ButtonTest& t, GameObject& c) {
             t.MakeButton("First", c.GetTransform(), {0, 0}, {300, 300});
             t.MakeButton("Second", c.GetTransform(), {100, 100}, {300, 300});
         },
         {"Second"}},
        {"a raycast-target image above blocks",
         [](ButtonTest& t, GameObject& c) {
             t.MakeButton("Play", c.GetTransform(), {0, 0}, {300, 300});
             // The overlay has no button on itself or on a parent, so it swallows the touch and
             // the expected list is empty.
             t.MakeImage("Overlay", c.GetTransform(), {0, 0}, {1080, 1920});
         },
         {}},
        {"an image above that is no raycast target lets it through",
         [](ButtonTest& t, GameObject& c) {
             t.MakeButton("Play", c.GetTransform(), {0, 0}, {300, 300});
             t.MakeImage("Overlay", c.GetTransform(), {0, 0}, {1080, 1920}).GetComponent<Image>()->SetRaycastTarget(false);
         },
         {"Play"}},
        {"an inactive image above does not block",
         [](ButtonTest& t, GameObject& c) {
             t.MakeButton("Play", c.GetTransform(), {0, 0}, {300, 300});
             t.MakeImage("Overlay", c.GetTransform(), {0, 0}, {1080, 1920}).SetActive(false);
         },
         {"Play"}},
        {"a higher sorting order is on top, whatever the creation order",
         [](ButtonTest& t, GameObject&) {
             // High is created first and OnLow is the last button made, so creation order alone
             // would pick OnLow. Sorting order 5 against 1 has to decide.
             GameObject& high = t.MakeCanvas("High", 5);
             GameObject& low = t.MakeCanvas("Low", 1);
             t.MakeButton("OnHigh", high.GetTransform(), {0, 0}, {300, 300});
             t.MakeButton("OnLow", low.GetTransform(), {0, 0}, {300, 300});
         },
         {"OnHigh"}},
        {"a child text of the button clicks the button",
         [](ButtonTest& t, GameObject& c) {
             Button& b = t.MakeButton("Play", c.GetTransform(), {0, 0}, {300, 300});
             // The label sets no rect of its own. The default placement is centred in the parent,
             // and the centre of this 300 by 300 button is the tapped point (150, 150).
             GameObject& label = GameObject::Create("Label", &b.GetTransform());
             label.AddComponent<Text>().SetText("Play");
         },
         {"Play"}},
        {"a child of a button over another button clicks its own button",
         [](ButtonTest& t, GameObject& c) {
             t.MakeButton("Back", c.GetTransform(), {0, 0}, {1080, 1920});
             Button& front = t.MakeButton("Front", c.GetTransform(), {0, 0}, {300, 300});
             // Icon covers Front completely and is drawn after it, so it is hit first. The click
             // has to climb to its parent Front and not fall to Back, which also lies under the
             // finger.
             t.MakeImage("Icon", front.GetTransform(), {0, 0}, {300, 300});
         },
         {"Front"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old engine is destroyed before the next is built; a plain assignment would construct
        // the new one while the old still existed. The canvas pointer is then set again, since
        // SetUp's canvas belonged to the previous engine.
        engine.reset();
        clicks.clear();
        engine = std::make_unique<Engine>(EngineConfig{{"Test Scene A"}});
        canvas = &MakeCanvas("Canvas", 0);
        c.setup(*this, *canvas);
        // In every case this one point lies inside all the elements placed by the setup, so
        // stacking and raycast rules decide the result, not position.
        Tap({150, 150});
        EXPECT_EQ(clicks, c.expected);
    }
}

TEST_F(ButtonTest, ADeactivatedButtonLosesItsPress) {
    Button& b = MakeButton("Play", canvas->GetTransform(), {100, 100}, {200, 100});
    Input::FingerDown(0, {150, 150});
    Frame();
    EXPECT_TRUE(b.IsPressed());
    b.GetGameObject().SetActive(false);
    Frame();
    // The button is active again before the finger lifts, so the release lands on a button that
    // could click. No click therefore means that the press was dropped while it was inactive, not
    // that the release was refused.
    b.GetGameObject().SetActive(true);
    Input::FingerUp(0, {150, 150});
    Frame();
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(b.IsPressed());
}

TEST_F(ButtonTest, FingersAreTrackedApart) {
    MakeButton("A", canvas->GetTransform(), {0, 0}, {100, 100});
    MakeButton("B", canvas->GetTransform(), {500, 500}, {100, 100});
    // Finger 0 holds A throughout the whole tap of finger 1. If both shared one press, the tap on
    // B would overwrite or release the hold on A.
    Input::FingerDown(0, {50, 50});
    Frame();
    Tap({550, 550}, {550, 550}, 1);  // a second finger taps B while A is held
    Input::FingerCancel(0);          // the first finger is cancelled: no click
    Frame();
    Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"B"});
}

// Within a canvas the list goes depth first with a parent before its children, so A1 comes between
// A and B. T1 is the first image created but comes last, because its canvas has sorting order 3
// against 0.
TEST_F(ButtonTest, DrawListFollowsCanvasThenHierarchyOrder) {
    GameObject& top = MakeCanvas("Top", 3);
    MakeImage("T1", top.GetTransform(), {0, 0}, {10, 10});
    GameObject& a = MakeImage("A", canvas->GetTransform(), {0, 0}, {10, 10});
    MakeImage("A1", a.GetTransform(), {0, 0}, {10, 10});
    MakeImage("B", canvas->GetTransform(), {0, 0}, {10, 10});
    std::vector<std::string> names;
    for (const auto& item : UI::DrawList()) names.push_back(item.graphic->GetGameObject().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "A1", "B", "T1"}));
}

}  // namespace
}  // namespace ec
