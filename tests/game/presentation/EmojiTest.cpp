/*
 * Raises emoji requests through the manager's static signal and checks which pop-up opens, which
 * face it shows and when it closes. The Emoji fixture builds a scene with two identical pop-ups
 * under one container and keeps the first at hand, since that is the one expected to react. Timing
 * is checked by stepping frames: a request grows the bubble and bounces a face, a further request
 * during the bounce extends it, and the end of the bounce shrinks the bubble. The last test puts
 * the authored template through the three faces.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <nlohmann/json.hpp>
#include "engine/core/Trace.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/presentation/EmojiController.h"
#include "game/presentation/EmojiManager.h"
#include "game/presentation/EmojiTypeState.h"
#include "tests/support/EngineFixture.h"

namespace ec::game {
namespace {
using fw::EmojiType;
using nlohmann::json;

// The references are written as full scene paths, so the result has to be placed directly under a
// root object called Emojis, as SetUp does. The faces sit below Shake, which sits below Container,
// so the bubble's scale, its shake and a face's own bounce act on separate transforms.
json PopUp(const std::string& name) {
    auto face = [&](const std::string& n) {
        return json{{"name", n}, {"components", {{{"type", "EmojiTypeState"}, {"emojiController", "Emojis/" + name}}}}};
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
        EngineFixture::SetUp();
        json doc = {{"name", "Emoji Test"},
                    {"objects",
                     {{{"name", "Emoji Manager"}, {"components", {{{"type", "EmojiManager"}, {"emojiContainer", "Emojis"}}}}},
                      {{"name", "Emojis"}, {"children", {PopUp("First"), PopUp("Second")}}}}}};
        SceneLoader::LoadScene(std::make_shared<json>(std::move(doc)), "Emoji Test.json", TheWorld().ActiveScene());
        // Both pointers are borrowed from the loaded scene and are good for as long as their
        // objects live.
        manager = GameObject::Find("Emoji Manager")->GetComponent<EmojiManager>();
        first = manager->EmojiControllersList().at(0).Get();
    }
    // The path mirrors the nesting made by PopUp, and the search starts at the first pop-up, so
    // the second one's faces cannot be returned by mistake.
    EmojiTypeState& Face(const std::string& name) {
        return *first->GetTransform().Find("Container/Shake/" + name)->GetGameObject().GetComponent<EmojiTypeState>();
    }
    float BubbleScale() { return first->GetTransform().Find("Container")->LocalScale().x; }
    // The defaults let trace lines without a kind or a type count as no match instead of throwing.
    static int EmojiLines(const std::string& type) {
        int n = 0;
        for (const json& l : trace::Captured())
            if (l.value("kind", "") == "emoji" && l.value("type", "") == type) ++n;
        return n;
    }
    // Frames of 1/60 s for `seconds`.
    void For(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    EmojiManager* manager = nullptr;
    EmojiController* first = nullptr;
};

TEST_F(Emoji, OnlyTheFirstPopUpEverReactsAndEachRequestIsTraced) {
    ASSERT_EQ(manager->EmojiControllersList().size(), 2u);
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());
    // The first pair of parentheses fetches the signal, the second raises it.
    EmojiManager::RunEmoji()(EmojiType::Sad);
    EXPECT_TRUE(first->GetGameObject().ActiveSelf());
    EXPECT_FALSE(manager->EmojiControllersList().at(1)->GetGameObject().ActiveSelf());
    EXPECT_EQ(first->CurrentEmojiType(), EmojiType::Sad);
    EXPECT_TRUE(first->IsOpen());
    EXPECT_EQ(EmojiLines("Sad"), 1);
    // Faces other than the shown one stay off.
    EXPECT_TRUE(Face("Sad").GetGameObject().ActiveSelf());
    EXPECT_FALSE(Face("Happy").GetGameObject().ActiveSelf());
}

TEST_F(Emoji, OneRequestOpensTheBubbleAndItClosesAfterTheBounce) {
    EmojiManager::RunEmoji()(EmojiType::Happy);
    // 15 frames, just past the 0.2 s of growth and well inside the 0.4 s bounce.
    For(0.25f);
    EXPECT_NEAR(BubbleScale(), 1.0f, 1e-4f);  // grown in 0.2 s
    EXPECT_TRUE(first->IsOpen());
    // 12 more frames make 0.45 s since the request, just past the end of the bounce.
    For(0.2f);  // the bounce ended at 0.4 s: face gone, bubble shrinking
    EXPECT_FALSE(first->IsOpen());
    EXPECT_EQ(first->CurrentEmojiType(), EmojiType::None);
    EXPECT_EQ(Face("Happy").GetTransform().LocalScale(), glm::vec3(0.0f));
    // Now 0.75 s after the request, which leaves the shrinking 0.35 s to finish.
    For(0.3f);
    EXPECT_NEAR(BubbleScale(), 0.0f, 1e-4f);
    EXPECT_TRUE(first->GetGameObject().ActiveSelf());  // stays active once shown
}

TEST_F(Emoji, RequestsInsideTheBounceKeepTheBubbleOpenUntilPointFourAfterTheLast) {
    // Requests come 0.3 s apart and a bounce lasts 0.4 s, so each one arrives in time to restart
    // it. Without the restart the bubble would already be found closed at 0.6 s, after the second
    // request.
    for (int i = 0; i < 5; ++i) {
        EmojiManager::RunEmoji()(EmojiType::Normal);
        For(0.3f);
        EXPECT_TRUE(first->IsOpen()) << "request " << i;
    }
    // 0.3 s after the last request: still open; 0.15 s later it has closed.
    For(0.15f);
    EXPECT_FALSE(first->IsOpen());
    EXPECT_EQ(EmojiLines("Normal"), 5);
}

TEST_F(Emoji, TheSameFaceOnlyRestartsItsBounceAnotherFaceReplacesItAtOnce) {
    EmojiManager::RunEmoji()(EmojiType::Happy);
    For(0.1f);
    EmojiManager::RunEmoji()(EmojiType::Happy);
    // Not closed and reopened: the same face, still active, bouncing again from 1.
    EXPECT_EQ(first->CurrentEmoji(), &Face("Happy"));
    EXPECT_TRUE(Face("Happy").IsBouncing());
    // No frame has run since the second request, so the scale must be put back to 1 by the request
    // itself.
    EXPECT_EQ(Face("Happy").GetTransform().LocalScale(), glm::vec3(1.0f));

    EmojiManager::RunEmoji()(EmojiType::Sad);
    EXPECT_EQ(Face("Happy").GetTransform().LocalScale(), glm::vec3(0.0f));  // at once, no tween
    EXPECT_FALSE(Face("Happy").IsBouncing());
    EXPECT_TRUE(Face("Sad").IsBouncing());
    EXPECT_TRUE(first->IsOpen());
}

TEST_F(Emoji, TheSameFaceIsShownAgainAfterTheBubbleClosed) {
    EmojiManager::RunEmoji()(EmojiType::Happy);
    // Long enough for the bounce and the shrinking to be over. Closing resets the current type to
    // None, so the next Happy must count as a new face and not as a repeat.
    For(0.8f);
    ASSERT_FALSE(first->IsOpen());
    EmojiManager::RunEmoji()(EmojiType::Happy);
    EXPECT_TRUE(first->IsOpen());
    EXPECT_EQ(first->CurrentEmojiType(), EmojiType::Happy);
    EXPECT_TRUE(Face("Happy").IsBouncing());
    EXPECT_EQ(Face("Happy").GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(Emoji, NoneShowsNothingAndADestroyedManagerStopsListening) {
    EmojiManager::RunEmoji()(EmojiType::None);
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());
    // The manager is the one listener. The signal is static and outlives the scene, so an entry
    // left behind would call into a destroyed object.
    EXPECT_EQ(EmojiManager::RunEmoji().Count(), 1u);
    GameObject::Destroy(manager->GetGameObject());
    // The destruction is given a frame to take effect before the listeners are counted again.
    Frames(1);
    EXPECT_EQ(EmojiManager::RunEmoji().Count(), 0u);
}

}  // namespace
}  // namespace ec::game

namespace ec::game {
namespace {

// The scene gives Rig no child of its own making, so the manager's path Rig/Emoji has to come from
// the instantiated template.
TEST(EmojiTemplate, TheAuthoredPopUpShowsEachFace) {
    Engine engine(EngineConfig{{"A"}});
    nlohmann::json doc = {{"name", "Emoji Scene"},
                          {"objects",
                           {{{"name", "Emoji Manager"}, {"components", {{{"type", "EmojiManager"}, {"emojiContainer", "Rig/Emoji"}}}}},
                            {{"name", "Rig"}, {"children", {{{"template", "Ear/Emoji"}}}}}}}};
    SceneLoader::LoadScene(std::make_shared<nlohmann::json>(std::move(doc)), "Emoji Scene.json", TheWorld().ActiveScene());
    auto* manager = GameObject::Find("Emoji Manager")->GetComponent<EmojiManager>();
    ASSERT_EQ(manager->EmojiControllersList().size(), 1u);
    EmojiController* popUp = manager->EmojiControllersList()[0].Get();
    // No frames run between requests, so each face must replace the one before it immediately.
    for (EmojiType type : {EmojiType::Happy, EmojiType::Sad, EmojiType::Normal}) {
        EmojiManager::RunEmoji()(type);
        ASSERT_NE(popUp->CurrentEmoji(), nullptr);
        // Ties the authored object names to the enum: a face object has to be called what NameOf
        // returns for its type.
        EXPECT_EQ(popUp->CurrentEmoji()->GetGameObject().Name(), NameOf(type));
    }
}

}  // namespace
}  // namespace ec::game
