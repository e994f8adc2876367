// The authored Room scene opened the way the game opens it (every launch
// initializer, then build index 0), with helpers that play it as the bot
// does: wait for a button to take clicks, click it, and read the trace.
// The helpers are compiled once, in RoomSceneSupport.cpp.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <nlohmann/json_fwd.hpp>
#include "engine/core/Time.h"
#include "tests/support/GameScenesFixture.h"

namespace ec {
class Button;
class GameObject;
class Transform;
}  // namespace ec

namespace ec::game {
class SpawnCharactersManager;
}  // namespace ec::game

namespace ec::game::test {

class RoomScene : public ec::test::GameScenesFixture {
protected:
    void OpenRoom();

    // What a visit to the Ear location leaves behind: its game state (so that
    // the Room's Menu shows the Room's panels again) and the level's outcome
    // (a level without elements completes at once; a burst pimple fails it).
    static void CompleteLevel();
    static void FailLevel();

    static Transform* Find(const std::string& path);
    static GameObject& Obj(const std::string& path);
    static Button& ButtonAt(const std::string& path);
    static Button& Play() { return ButtonAt("Canvas/Room Location Screen/Play Button"); }
    static Button& Next() { return ButtonAt("Canvas/Room Location Screen/Unlock Pop Up/Window/Next Button"); }
    static bool Clickable(Button& b);
    static SpawnCharactersManager& Spawner();
    static GameObject* ShownPatient();

    template <class F> bool RunUntil(F done, float seconds = 15.0f) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frames(1);
        return done();
    }
    // Seconds of game time until `done`, or -1.
    template <class F> double TimeUntil(F done, float seconds = 15.0f) {
        const double start = Time::GameTime();
        return RunUntil(done, seconds) ? Time::GameTime() - start : -1.0;
    }

    static int Count(const std::string& event);
    static int FadeInStarts();
    // The AppMetrica reports of a name, as their trace lines.
    static std::vector<nlohmann::json> Reports(const std::string& name);
};

}  // namespace ec::game::test
