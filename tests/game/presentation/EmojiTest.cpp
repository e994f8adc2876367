/*
 * Drives the reaction bubbles from outside: each test publishes RunEmojiEvent and reads the
 * outcome from active flags, scales, controller state and trace lines. The fixture builds a JSON
 * scene whose manager holds two pop-ups and passes requests to the first, whose controller puts
 * one face in the bubble, bounces it and then shrinks the bubble. A request takes effect while it
 * is being published, so many checks run before the next frame; the later stages are reached by
 * counting frames of 1/60 s. The last test uses its own engine to measure the authored template at
 * three screen sizes.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <nlohmann/json.hpp>
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/main/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/core/PubSubManager.h"
#include "game/presentation/EmojiController.h"
#include "game/presentation/EmojiManager.h"
#include "game/presentation/EmojiTypeState.h"
#include "tests/support/EngineFixture.h"

namespace ec::game {
namespace {
using nlohmann::json;

// Builds one pop-up whose hierarchy and component paths must agree: the paths start at "Emojis/",
// so the result has to sit directly under the object of that name. For "First" the sad face is
// Emojis/First/Container/Shake/Sad.
json PopUp(const std::string& name) {
    auto face = [&](const std::string& n) {
        // The innermost pair makes an object and the extra braces around it an array, so
        // "components" is a list holding one component. With one pair of braces fewer it would be
        // a plain object.
        return json{{"name", n}, {"components", {{{"type", "EmojiTypeState"}}}}};
    };
    const std::string shake = "Emojis/" + name + "/Container/Shake";
    return {{"name", name},
            {"components",
             {{{"type", "EmojiController"},
               {"container", "Emojis/" + name + "/Container"},
               {"shakeParent", shake},
               {"emojis", {shake + "/Happy", shake + "/Sad", shake + "/Normal"}}}}},
            {"children", {{{"name", "Container"}, {"children", {{{"name", "Shake"}, {"children", {face("Happy"), face("Sad"), face("Normal")}}}}}}}}};
}

class Emoji : public test::EngineFixture {
protected:
    void SetUp() override {
        // gtest calls only this override, so the base set-up has to be run by hand, and before the
        // scene is loaded into the active scene.
        EngineFixture::SetUp();
        json doc = {{"name", "Emoji Test"},
                    {"objects",
                     {{{"name", "Emoji Manager"}, {"components", {{{"type", "EmojiManager"}, {"emojiContainer", "Emojis"}}}}},
                      {{"name", "Emojis"}, {"children", {PopUp("First"), PopUp("Second")}}}}}};
        SceneLoader::LoadScene(std::make_shared<json>(std::move(doc)), "Emoji Test.json", TheWorld().ActiveScene());
        manager = GameObject::Find("Emoji Manager")->GetComponent<EmojiManager>();
        // No frame runs between the load and this read, so the manager's list has to be ready by
        // then. Its order matters too: index 0 is the pop-up that the requests reach.
        first = manager->EmojiControllersList().at(0).Get();
    }
    // The name has to be one of the faces PopUp makes, Happy, Sad or Normal, because the lookup is
    // dereferenced as it is. It looks in the first pop-up only.
    EmojiTypeState& Face(const std::string& name) {
        return *first->GetTransform().Find("Container/Shake/" + name)->GetGameObject().GetComponent<EmojiTypeState>();
    }
    float BubbleScale() { return first->GetTransform().Find("Container")->LocalScale().x; }
    // Counts over everything captured so far, so a test that sends several requests sees their
    // sum. The empty defaults let lines without a "kind" or "type" pass by uncounted.
    static int EmojiLines(const std::string& type) {
        int n = 0;
        for (const json& l : trace::Captured())
            if (l.value("kind", "") == "emoji" && l.value("type", "") == type) ++n;
        return n;
    }
    // What an ear element does when the patient should react.
    static void Request(EmojiType type) { fw::PubSubManager::Publish(RunEmojiEvent{type}); }
    // Frames of 1/60 s for `seconds`.
    void For(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // Both pointers are borrowed from the loaded scene and set anew for each test; they must not
    // be used once their object is destroyed.
    EmojiManager* manager = nullptr;
    EmojiController* first = nullptr;
};

TEST_F(Emoji, OnlyTheFirstPopUpEverReactsAndEachRequestIsTraced) {
    // An ASSERT, because the second entry is read below.
    ASSERT_EQ(manager->EmojiControllersList().size(), 2u);
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());
    Request(EmojiType::Sad);
    EXPECT_TRUE(first->GetGameObject().ActiveSelf());
    // The event names no pop-up, so this shows that the manager picks one and does not wake them
    // all.
    EXPECT_FALSE(manager->EmojiControllersList().at(1)->GetGameObject().ActiveSelf());
    EXPECT_EQ(first->CurrentEmojiType(), EmojiType::Sad);
    EXPECT_TRUE(first->IsOpen());
    EXPECT_EQ(EmojiLines("Sad"), 1);
    // Faces other than the shown one stay off.
    EXPECT_TRUE(Face("Sad").GetGameObject().ActiveSelf());
    EXPECT_FALSE(Face("Happy").GetGameObject().ActiveSelf());
}

TEST_F(Emoji, OneRequestOpensTheBubbleAndItClosesAfterTheBounceNeverEmpty) {
    Request(EmojiType::Happy);
    // Every frame the bubble shows, its face shows in it.
    for (int frame = 0; frame < 48; ++frame) {
        // Checked before the frame is run, so the first pass sees the state the request itself
        // left. Below a scale of 0.001 the bubble counts as invisible and its face may be gone.
        if (BubbleScale() > 1e-3f) EXPECT_GT(Face("Happy").GetTransform().LocalScale().x, 0.5f) << "frame " << frame;
        Frames(1);
        // Pass 14 has run 15 frames, 0.25 s: after the growth (12 frames) and before the bounce
        // ends (24 frames).
        if (frame == 14) {
            EXPECT_NEAR(BubbleScale(), 1.0f, 1e-4f);  // grown in 0.2 s
            EXPECT_TRUE(first->IsOpen());
        }
        // 27 frames are 0.45 s. The controller already reports closed and None here, although
        // bubble and face are still on screen; the two must not be taken for the same moment.
        if (frame == 26) {  // the bounce ended at 0.4 s: the face at rest, shrinking with the bubble
            EXPECT_FALSE(first->IsOpen());
            EXPECT_EQ(first->CurrentEmojiType(), EmojiType::None);
            EXPECT_EQ(Face("Happy").GetTransform().LocalScale(), glm::vec3(1.0f));
            EXPECT_GT(BubbleScale(), 0.0f);
        }
    }
    // The loop ran 48 frames, 0.8 s, which covers growth, bounce and shrink.
    EXPECT_NEAR(BubbleScale(), 0.0f, 1e-4f);
    EXPECT_EQ(Face("Happy").GetTransform().LocalScale(), glm::vec3(0.0f));  // put away once the bubble is gone
    EXPECT_TRUE(first->GetGameObject().ActiveSelf());  // stays active once shown
}

TEST_F(Emoji, AnotherFaceAskedForWhileTheBubbleShrinksReplacesTheOneStillShown) {
    Request(EmojiType::Happy);
    // 30 frames: 0.1 s past the end of the bounce, so the shrink is under way but not finished.
    For(0.5f);  // closing, Happy still in it
    ASSERT_FALSE(first->IsOpen());
    ASSERT_EQ(Face("Happy").GetTransform().LocalScale(), glm::vec3(1.0f));
    Request(EmojiType::Sad);
    EXPECT_TRUE(first->IsOpen());
    EXPECT_EQ(Face("Happy").GetTransform().LocalScale(), glm::vec3(0.0f));
    EXPECT_TRUE(Face("Sad").IsBouncing());
    // 12 frames, just the time the bubble needs to grow. A shrink left running from the first
    // request would pull the scale below 1 here.
    For(0.2f);
    EXPECT_NEAR(BubbleScale(), 1.0f, 1e-4f);  // reopened, not closed by the old shrink
    EXPECT_EQ(Face("Happy").GetTransform().LocalScale(), glm::vec3(0.0f));
}

TEST_F(Emoji, RequestsInsideTheBounceKeepTheBubbleOpenUntilPointFourAfterTheLast) {
    for (int i = 0; i < 5; ++i) {
        Request(EmojiType::Normal);
        // 18 frames, shorter than the 0.4 s bounce, so each request arrives while the last one is
        // still bouncing. If the bounce did not restart, the first would close the bubble 0.1 s
        // after the second request and the check for request 1 would fail.
        For(0.3f);
        EXPECT_TRUE(first->IsOpen()) << "request " << i;
    }
    // 0.3 s after the last request: still open; 0.15 s later it has closed.
    For(0.15f);
    EXPECT_FALSE(first->IsOpen());
    // A repeat of the face already shown is traced like a new one.
    EXPECT_EQ(EmojiLines("Normal"), 5);
}

TEST_F(Emoji, TheSameFaceOnlyRestartsItsBounceAnotherFaceReplacesItAtOnce) {
    Request(EmojiType::Happy);
    // Six frames, in the middle of the bounce, so that a restart can be told from a bounce that
    // simply goes on.
    For(0.1f);
    Request(EmojiType::Happy);
    // Not closed and reopened: the same face, still active, bouncing again from 1.
    EXPECT_EQ(first->CurrentEmoji(), &Face("Happy"));
    EXPECT_TRUE(Face("Happy").IsBouncing());
    EXPECT_EQ(Face("Happy").GetTransform().LocalScale(), glm::vec3(1.0f));

    Request(EmojiType::Sad);
    EXPECT_EQ(Face("Happy").GetTransform().LocalScale(), glm::vec3(0.0f));  // at once, no tween
    // The replaced face must stop bouncing as well, or its bounce would go on writing a scale to a
    // face that is put away.
    EXPECT_FALSE(Face("Happy").IsBouncing());
    EXPECT_TRUE(Face("Sad").IsBouncing());
    EXPECT_TRUE(first->IsOpen());
}

TEST_F(Emoji, TheSameFaceIsShownAgainAfterTheBubbleClosed) {
    Request(EmojiType::Happy);
    // 48 frames, the full cycle, after which the face has been put away at scale 0. The second
    // request therefore has to bring it back to 1, not just restart a bounce.
    For(0.8f);
    ASSERT_FALSE(first->IsOpen());
    Request(EmojiType::Happy);
    EXPECT_TRUE(first->IsOpen());
    EXPECT_EQ(first->CurrentEmojiType(), EmojiType::Happy);
    EXPECT_TRUE(Face("Happy").IsBouncing());
    EXPECT_EQ(Face("Happy").GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(Emoji, NoneShowsNothingAndADestroyedManagerStopsListening) {
    Request(EmojiType::None);
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());
    // Shows that the manager was listening, so that the same check turning false below means
    // something.
    EXPECT_TRUE(fw::PubSubManager::HasParameterizedEntry<RunEmojiEvent>());
    GameObject::Destroy(manager->GetGameObject());
    // The destruction gets a frame to take effect before the entry is looked for.
    Frames(1);
    EXPECT_FALSE(fw::PubSubManager::HasParameterizedEntry<RunEmojiEvent>());
}

}  // namespace
}  // namespace ec::game

namespace ec::game {
namespace {

TEST(EmojiTemplate, TheAuthoredPopUpShowsEachFaceWellInsideTheScreen) {
    // On a phone's narrow and wide portrait screens, at the bounce's and the
    // wobble's biggest, nothing of it comes closer than 3 % of the width to
    // an edge.
    for (const glm::ivec2 screen : {glm::ivec2{540, 960}, glm::ivec2{720, 1280}, glm::ivec2{1080, 1920}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        // A new engine for each size, gone at the end of the pass, so no scene or pop-up state
        // carries over to the next screen.
        Engine engine(EngineConfig{{"A"}});
        Input::SetScreenSize(screen);
        nlohmann::json doc = {
            {"name", "Emoji Scene"},
            {"objects",
             {{{"name", "Emoji Manager"}, {"components", {{{"type", "EmojiManager"}, {"emojiContainer", "Canvas/Emoji"}}}}},
              {{"name", "Canvas"},
               {"components", {{{"type", "Canvas"}, {"referenceResolution", {1080, 1920}}, {"matchWidthOrHeight", 0}}}},
               {"children", {{{"template", "UI/Emoji"}}}}}}}};
        SceneLoader::LoadScene(std::make_shared<nlohmann::json>(std::move(doc)), "Emoji Scene.json", TheWorld().ActiveScene());
        auto* manager = GameObject::Find("Emoji Manager")->GetComponent<EmojiManager>();
        // Guards the index below; the template brings exactly one pop-up.
        ASSERT_EQ(manager->EmojiControllersList().size(), 1u);
        EmojiController* popUp = manager->EmojiControllersList()[0].Get();
        // In pixels of the tested screen: 16.2 on a width of 540 and 32.4 on 1080. The same
        // distance is used for the top and bottom edges.
        const float margin = 0.03f * static_cast<float>(screen.x);
        for (EmojiType type : {EmojiType::Happy, EmojiType::Sad, EmojiType::Normal}) {
            fw::PubSubManager::Publish(RunEmojiEvent{type});
            ASSERT_NE(popUp->CurrentEmoji(), nullptr);
            EXPECT_EQ(popUp->CurrentEmoji()->GetGameObject().Name(), NameOf(type));
            // Half a second per face, longer than the 0.4 s bounce measured above. The rectangles
            // are read after every frame because the biggest moment lies somewhere inside the
            // movement, not at its end.
            for (int frame = 0; frame < 30; ++frame) {
                engine.Frame(1.0 / 60.0);
                for (const Image* image : popUp->GetGameObject().GetComponentsInChildren<Image>()) {
                    const UIRect r = image->GetGameObject().GetComponent<RectTransform>()->ScreenRect();
                    if (image->GetGameObject().Name() == "Shadow") continue;  // a soft glow, fading out
                    EXPECT_GE(r.min.x, margin) << image->GetGameObject().Name();
                    EXPECT_LE(r.max.x, static_cast<float>(screen.x) - margin) << image->GetGameObject().Name();
                    EXPECT_GE(r.min.y, margin) << image->GetGameObject().Name();
                    EXPECT_LE(r.max.y, static_cast<float>(screen.y) - margin) << image->GetGameObject().Name();
                }
            }
        }
    }
}

}  // namespace
}  // namespace ec::game
