// Rect transform layout against the screen: anchors, pivot, size and anchored
// position at several screen sizes, the canvas scale for a reference
// resolution, nesting, and scale/rotation from the object's Transform.
#include <gtest/gtest.h>
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace ec {
namespace {

// Layout results are compared with pixel rects worked out by hand, with the origin at the bottom
// left. Tests put a RectTransform under a canvas, set its anchors, size and position or the
// object's Transform, and read ScreenRect or ContainsScreenPoint straight away, without a frame in
// between, so these have to reflect the latest setters and screen size. Where a test sets no
// screen size, the expected numbers assume 1080 by 1920.
class LayoutTest : public test::EngineFixture {
protected:
    GameObject& MakeCanvas() {
        GameObject& o = GameObject::Create("Canvas");
        o.AddComponent<Canvas>();
        return o;
    }
};

// A thousandth of a pixel is allowed on each edge, since scaling and rotating leave small float
// errors.
void ExpectRect(const UIRect& r, glm::vec2 min, glm::vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

struct LayoutCase {
    const char* name;
    glm::ivec2 screen;
    // Size is the anchor span of the parent plus sizeDelta, and anchoredPosition moves the pivot
    // from its matching point between the anchors. For the negative size case the width is 1080 -
    // 100 = 980, and with the pivot at x = 540 the rect runs from 50 to 1030.
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    glm::vec2 min, max;  // expected pixels, bottom-left origin
};

TEST_F(LayoutTest, AnchorsPivotSizeAndPositionAgainstTheScreen) {
    const LayoutCase cases[] = {
        {"centred box", {1080, 1920}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {440, 910}, {640, 1010}},
        {"centred box, landscape", {1920, 1080}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {860, 490}, {1060, 590}},
        {"bottom-left corner, pivot bottom-left, offset", {1080, 1920}, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {10, 20}, {110, 70}},
        {"top-right corner, pivot top-right, moved in", {1080, 1920}, {1, 1}, {1, 1}, {1, 1}, {300, 120}, {-40, -60}, {740, 1740}, {1040, 1860}},
        {"stretched over the whole screen", {720, 1280}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {720, 1280}},
        {"stretched with margins (negative size)", {1080, 1920}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -200}, {0, 0}, {50, 100}, {1030, 1820}},
        {"bar across the bottom, fixed height", {1080, 1920}, {0, 0}, {1, 0}, {0.5f, 0}, {0, 150}, {0, 30}, {0, 30}, {1080, 180}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The size is changed before the canvas of the case exists, so each case starts with its
        // own screen.
        Input::SetScreenSize(c.screen);
        GameObject& canvas = MakeCanvas();
        GameObject& o = GameObject::Create("Box", &canvas.GetTransform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchorMin(c.anchorMin);
        rt.SetAnchorMax(c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.sizeDelta);
        rt.SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(rt.ScreenRect(), c.min, c.max);
        // Each case removes its canvas, and with it the box, then runs a frame so that the next
        // case does not build on the old objects.
        GameObject::Destroy(canvas);
        Frames(1);
    }
}

TEST_F(LayoutTest, ReferenceResolutionScalesTheCanvas) {
    GameObject& canvasObj = MakeCanvas();
    auto& canvas = *canvasObj.GetComponent<Canvas>();
    canvas.SetReferenceResolution({1080, 1920});
    GameObject& o = GameObject::Create("Box", &canvasObj.GetTransform());
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({540, 960});

    // Width and height both give 0.5 (540 / 1080 and 960 / 1920), so the result does not depend on
    // which of them is matched.
    Input::SetScreenSize({540, 960});  // half the reference: everything halves
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
    ExpectRect(rt.ScreenRect(), {0, 0}, {270, 480});

    // Here the two ratios differ: width gives 1080 / 1080 = 1 and height gives 2400 / 1920 = 1.25.
    // The default follows the width.
    Input::SetScreenSize({1080, 2400});  // taller phone, matching the width
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f);
    canvas.SetMatchWidthOrHeight(1.0f);  // matching the height instead
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.25f);
    // The box is 540 by 960 canvas units, which at 1.25 gives 675 by 1200 pixels.
    ExpectRect(rt.ScreenRect(), {0, 0}, {675, 1200});
}

TEST_F(LayoutTest, ChildrenLayOutInTheParentRectAndFollowItsScale) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = GameObject::Create("Panel", &canvas.GetTransform());
    auto& p = panel.AddComponent<RectTransform>();
    p.SetSizeDelta({400, 200});  // centred: (340, 860)-(740, 1060)
    GameObject& child = GameObject::Create("Child", &panel.GetTransform());
    auto& c = child.AddComponent<RectTransform>();
    c.SetAnchorMin({0, 0});
    // The anchors span the left half of the panel at full height, and a zero size delta adds
    // nothing, so the child is 200 by 200 from the panel's corner (340, 860).
    c.SetAnchorMax({0.5f, 1});
    c.SetSizeDelta({0, 0});
    ExpectRect(c.ScreenRect(), {340, 860}, {540, 1060});

    // The panel's Transform scale acts about its pivot, children included.
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // The pivot stays at (540, 960) while the half extents shrink from 200 and 100 to 100 and 50.
    ExpectRect(p.ScreenRect(), {440, 910}, {640, 1010});
    // The child moves as well as shrinks: its left edge goes from 340 to 440, because it scales
    // about the panel's pivot and not its own.
    ExpectRect(c.ScreenRect(), {440, 910}, {540, 1010});

    // Scaled to nothing: nothing is inside it.
    panel.GetTransform().SetLocalScale({0, 0, 1});
    // The tested point is the pivot itself, the spot onto which the rect collapses, so even that
    // must not count as inside.
    EXPECT_FALSE(p.ContainsScreenPoint({540, 960}));
}

TEST_F(LayoutTest, RotationTurnsTheRectAboutItsPivot) {
    GameObject& canvas = MakeCanvas();
    GameObject& o = GameObject::Create("Bar", &canvas.GetTransform());
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetSizeDelta({400, 20});
    o.GetTransform().SetLocalEulerAngles({0, 0, 90});
    // ScreenRect gives the upright bounds of the turned bar: half its length, 200, now goes up and
    // down from y = 960, and half its thickness, 10, goes sideways from x = 540.
    ExpectRect(rt.ScreenRect(), {530, 760}, {550, 1160});
    // The hit test has to follow the rotation. (540, 1100) is inside the turned bar but above the
    // unturned one, and (700, 960) is the reverse.
    EXPECT_TRUE(rt.ContainsScreenPoint({540, 1100}));
    EXPECT_FALSE(rt.ContainsScreenPoint({700, 960}));
}

TEST_F(LayoutTest, AnchoredPositionIsTheTransformsLocalPosition) {
    GameObject& canvas = MakeCanvas();
    GameObject& o = GameObject::Create("Box", &canvas.GetTransform());
    auto& rt = o.AddComponent<RectTransform>();
    o.GetTransform().SetLocalPosition({25, -40, 3});
    EXPECT_EQ(rt.AnchoredPosition(), glm::vec2(25, -40));
    rt.SetAnchoredPosition({1, 2});
    // Both setters write the same x and y, so neither can go stale. The z of 3 survives because
    // the anchored position has just two components.
    EXPECT_EQ(o.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
}

TEST_F(LayoutTest, AGraphicGetsARectTransformAndOneWithoutFillsItsParent) {
    GameObject& canvas = MakeCanvas();
    GameObject& o = GameObject::Create("Img", &canvas.GetTransform());
    o.AddComponent<Image>();
    ASSERT_NE(o.GetComponent<RectTransform>(), nullptr);
    GameObject& bare = GameObject::Create("Bare", &canvas.GetTransform());
    // The bare object has no RectTransform, so its frame is the parent's whole rect, here the full
    // canvas.
    ExpectRect(ui_layout::FrameOf(bare).Bounds(), {0, 0}, {1080, 1920});
}

TEST_F(LayoutTest, SceneDataAuthorsTheLayout) {
    // The scene is written before it is loaded by index, so that LoadNow finds it.
    WriteAsset("scenes/Test Scene A", {{"objects",
        {{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}, {"sortingOrder", 2}}}},
          {"children", {{{"name", "Fill"}, {"components", {
              {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 0}}, {"pivot", {0.5, 0}},
               {"sizeDelta", {0, 100}}, {"anchoredPosition", {0, 50}}},
              {{"type", "Image"}, {"color", {1, 0, 0, 0.5}}, {"imageType", "Filled"}, {"fillAmount", 1.5}}}}}}}}}}});
    ASSERT_TRUE(SceneManager::LoadNow(0));
    GameObject* fill = GameObject::Find("Fill");
    ASSERT_NE(fill, nullptr);
    // Anchored across the bottom with a bottom-centre pivot, the bar is as wide as the screen and
    // rises from y = 50 by its height of 100.
    ExpectRect(fill->GetComponent<RectTransform>()->ScreenRect(), {0, 50}, {1080, 150});
    EXPECT_EQ(fill->GetComponent<Image>()->Color(), glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(fill->GetComponent<Image>()->Type(), ImageType::Filled);
    EXPECT_EQ(fill->GetComponent<Image>()->FillAmount(), 1.0f);  // clamped
}

}  // namespace
}  // namespace ec
