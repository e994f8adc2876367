// Room patients on a test scene with a short animator: the sit-down ends in
// exactly one FocusOnEarEvent whichever of the two receivers its clip names,
// and a Room without patients reports the level start without showing one.
#include <gtest/gtest.h>
#include <string>
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/scene/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/PubSubManager.h"
#include "game/core/events/RoomEvents.h"
#include "game/presentation/SpawnCharactersManager.h"
#include "game/progression/EarLevelManager.h"
#include "game/progression/InstrumentsManager.h"
#include "tests/support/EngineFixture.h"

namespace ec::game {
namespace {

using fw::PubSubManager;

// The parameter is the method name that the walk clip calls at its end. The patients are built
// from JSON, so the same scene serves either receiver.
class Characters : public test::EngineFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void Open(int patients) {
        InstrumentsManager::Initialize();
        EarLevelManager::Initialize();
        // The parameter is spliced into the JSON text before parsing, so it must be a plain name
        // that needs no escaping. State 1 plays the half-second walk, which fires the end event
        // and leads on to the looping idle.
        WriteAsset("Test/Patient", nlohmann::json::parse(std::string(R"({
          "parameters": [{"name": "State"}],
          "states": [
            {"name": "None"},
            {"name": "WalkToChair", "parameter": "State", "equals": 1, "next": "OnChairIdle",
             "clip": {"length": 0.5, "endEvent": ")") + GetParam() + R"("}},
            {"name": "OnChairIdle", "parameter": "State", "equals": 2, "clip": {"length": 1, "loop": true}}]})"));
        // An explicit array, so that with no patients the scene gets an empty list of children and
        // not null.
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < patients; ++i) {
            // The name is used both for the object and in the "Characters/..." paths its
            // components refer to, so the two have to stay in step.
            const std::string name = "Patient " + std::to_string(i);
            list.push_back({{"name", name},
                            {"components", {{{"type", "CharacterStateController"}, {"animationController", "Characters/" + name}},
                                            {{"type", "Animator"}, {"controller", "Test/Patient"}},
                                            {{"type", "CharacterAnimationsController"}, {"anim", "Characters/" + name},
                                             {"parentObject", "Characters/" + name}},
                                            {{"type", "CharacterAnimationController"}}}}});
        }
        WriteAsset("scenes/Test Scene A",
                   {{"name", "Test Scene A"},
                    {"objects", {{{"name", "Characters"},
                                  {"components", {{{"type", "SpawnCharactersManager"}, {"charactersContainer", "Characters"}}}},
                                  {"children", list}}}}});
        ASSERT_TRUE(SceneManager::LoadNow(0));
    }
    // Counts over all trace lines captured since the last clear; the name is read only on event
    // lines.
    static int Count(const char* event) {
        int n = 0;
        for (const auto& l : trace::Captured()) n += l["kind"] == "event" && l["name"] == event;
        return n;
    }
};

TEST_P(Characters, TheSitDownEndsInExactlyOneFocusOnEar) {
    Open(3);
    PubSubManager::Publish(SpawnCharacterEvent{});
    // The walk lasts 0.5 s, or 30 frames: after 29 nothing may have been sent, after 31 the event
    // must be there.
    Frames(29);
    EXPECT_EQ(Count("FocusOnEarEvent"), 0);
    Frames(2);
    EXPECT_EQ(Count("FocusOnEarEvent"), 1);
    // Two more seconds take the one-second idle clip through repeated loops, which must not send
    // the event again.
    Frames(120);
    EXPECT_EQ(Count("FocusOnEarEvent"), 1);
    EXPECT_EQ(log::Count(log::Level::Warn), 0);  // the event found its receiver
}

INSTANTIATE_TEST_SUITE_P(EitherReceiver, Characters, ::testing::Values("CharacterOnChair", "OnChairAnimationDone"));

// A class of its own, so the tests above are not run for it and it needs its own instantiation.
class NoPatients : public Characters {};

TEST_P(NoPatients, ShowNobodyButStillReportTheLevelStartAndKeepTheRotation) {
    Open(0);
    // Drops what loading the scene traced, so the LevelStartEvent counted below can only come from
    // the spawn request.
    trace::ClearCaptured();
    PubSubManager::Publish(SpawnCharacterEvent{});
    EXPECT_EQ(log::Count(log::Level::Error), 1);
    // The count above demands exactly one error; this loop checks its wording, which names the
    // scene file, the component and the object.
    for (const auto& l : trace::Captured()) {
        if (l["kind"] != "log" || l["level"] != "error") continue;
        EXPECT_EQ(l["message"], Resources::FileOf("scenes/Test Scene A") +
                                    ": SpawnCharactersManager on 'Characters': no patient under 'Characters' to show");
    }
    EXPECT_EQ(Count("LevelStartEvent"), 1);
    // With nobody to move on to, preparing the next patient must leave the index at 0.
    PubSubManager::Publish(PrepareNexCharacterEvent{});
    auto* spawner = GameObject::Find("Characters")->GetComponent<SpawnCharactersManager>();
    EXPECT_EQ(spawner->CharacterIndexToSpawn(), 0);
    EXPECT_TRUE(spawner->CharactersList().empty());
}

// One value is enough: without patients no clip is played, so the receiver's name plays no part.
INSTANTIATE_TEST_SUITE_P(Empty, NoPatients, ::testing::Values("CharacterOnChair"));

}  // namespace
}  // namespace ec::game
