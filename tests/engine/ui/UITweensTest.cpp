// UI tween shortcuts: alpha keeps the colour, fill and anchored position reach
// their ends, and a tween dies silently with its object.
#include <gtest/gtest.h>
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "tests/support/EngineFixture.h"

namespace ec {
namespace {

// UI tweens are started on an image and frames are run to see the values midway, at the end, or
// after the object is gone. Frames drives the tweens' clock, so the frame counts are chosen
// against the durations.
class UITweensTest : public test::EngineFixture {};

TEST_F(UITweensTest, FadeFillAndMoveReachTheirEnds) {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& o = GameObject::Create("Img", &canvas.GetTransform());
    auto& img = o.AddComponent<Image>();
    img.SetColor({0, 0, 0, 1});
    img.SetFillAmount(0.0f);
    UITweens::Fade(img, 0.0f, 0.5f).SetEase(Ease::Linear);
    UITweens::FillAmount(img, 0.66f, 0.5f);
    UITweens::AnchorPos(RectTransform::Of(o), {10, 20}, 0.5f);
    // Fifteen frames are about a quarter second, half of the fade, and a linear ease makes that an
    // alpha of 0.5. Thirty more carry all three tweens past their end.
    Frames(15);
    EXPECT_NEAR(img.Alpha(), 0.5f, 0.02f);
    Frames(30);
    EXPECT_EQ(img.Color(), glm::vec4(0, 0, 0, 0));  // transparent black, not white
    EXPECT_FLOAT_EQ(img.FillAmount(), 0.66f);
    EXPECT_EQ(RectTransform::Of(o).AnchoredPosition(), glm::vec2(10, 20));
}

TEST_F(UITweensTest, ATweenDiesWithItsObjectWithoutCompleting) {
    GameObject& o = GameObject::Create("Img");
    auto& img = o.AddComponent<Image>();
    bool completed = false;
    // `completed` is captured by reference and has to outlive the tween, so it is declared first.
    Tween t = UITweens::Color(img, {1, 0, 0, 1}, 1.0f).OnComplete([&completed] { completed = true; });
    Frames(2);
    GameObject::Destroy(o);
    // A hundred frames exceed the one second duration, so a tween that had outlived its image
    // would have completed by now.
    Frames(100);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace ec
