// The authored Room scene opened the way the game opens it (every launch
// initializer, then build index 0), with helpers that play it as the bot
// does: wait for a button to take clicks, click it, and read the trace.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "framework/flow/GameStateManager.h"
#include "game/presentation/SpawnCharactersManager.h"
#include "game/progression/EarLevelManager.h"
#include "tests/support/GameScenesFixture.h"

namespace ec::game::test {

class RoomScene : public ec::test::GameScenesFixture {
protected:
    void OpenRoom() { ASSERT_TRUE(SceneManager::LoadNow(0)); }

    // What a visit to the Ear location leaves behind: its game state (so that
    // the Room's Menu shows the Room's panels again) and the level's outcome
    // (a level without elements completes at once; a burst pimple fails it).
    static void CompleteLevel() {
        fw::GameStateManager::SetCurrentState(fw::GameState::Game);
        EarLevelManager::AllElementSpawned();
    }
    static void FailLevel() {
        fw::GameStateManager::SetCurrentState(fw::GameState::Game);
        EarLevelManager::LevelFailed();
    }

    static Transform* Find(const std::string& path) {
        const auto slash = path.find('/');
        GameObject* root = GameObject::Find(path.substr(0, slash));
        if (!root) return nullptr;
        return slash == std::string::npos ? &root->GetTransform() : root->GetTransform().Find(path.substr(slash + 1));
    }
    static GameObject& Obj(const std::string& path) {
        Transform* t = Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->GetGameObject();
    }
    static Button& ButtonAt(const std::string& path) { return *Obj(path).GetComponent<Button>(); }
    static Button& Play() { return ButtonAt("Canvas/Room Location Screen/Play Button"); }
    static Button& Next() { return ButtonAt("Canvas/Room Location Screen/Unlock Pop Up/Window/Next Button"); }
    static bool Clickable(Button& b) { return b.Interactable() && b.IsActiveAndEnabled(); }
    static SpawnCharactersManager& Spawner() { return *Obj("Characters").GetComponent<SpawnCharactersManager>(); }
    static GameObject* ShownPatient() {
        for (auto& c : Spawner().CharactersList())
            if (c && c->GetGameObject().ActiveSelf()) return &c->GetGameObject();
        return nullptr;
    }

    template <class F> bool RunUntil(F done, float seconds = 15.0f) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frames(1);
        return done();
    }
    // Seconds of game time until `done`, or -1.
    template <class F> double TimeUntil(F done, float seconds = 15.0f) {
        const double start = Time::GameTime();
        return RunUntil(done, seconds) ? Time::GameTime() - start : -1.0;
    }

    static int Count(const std::string& event) {
        int n = 0;
        for (const auto& l : trace::Captured())
            if (l["kind"] == "event" && l["name"] == event) ++n;
        return n;
    }
    static int FadeInStarts() {
        int n = 0;
        for (const auto& l : trace::Captured())
            if (l["kind"] == "fade" && l["op"] == "start" && l["type"] == "FadeIn") ++n;
        return n;
    }
    // The AppMetrica reports of a name, as their trace lines.
    static std::vector<nlohmann::json> Reports(const std::string& name) {
        std::vector<nlohmann::json> out;
        for (const auto& l : trace::Captured())
            if (l["kind"] == "analytics" && l.value("service", "") == "AppMetrica" && l.value("name", "") == name) out.push_back(l);
        return out;
    }
};

}  // namespace ec::game::test
