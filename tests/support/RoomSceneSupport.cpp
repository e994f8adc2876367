/*
 * Looks up objects in the loaded scene by path and reads the captured trace, so that a test can
 * act on the scene and then check what it logged. The lookups build on one another, from path to
 * transform to object to component, and need the scene loaded first. The trace helpers rescan the
 * whole capture on each call and keep no state.
 */
#include "tests/support/RoomSceneSupport.h"

#include <nlohmann/json.hpp>
#include "engine/core/Trace.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "framework/flow/GameStateManager.h"
#include "game/presentation/SpawnCharactersManager.h"
#include "game/progression/EarLevelManager.h"

namespace ec::game::test {

// ASSERT_TRUE returns from this function only, so the calling test runs on after a failed load
// unless it checks for a fatal failure.
void RoomScene::OpenRoom() { ASSERT_TRUE(SceneManager::LoadNow(0)); }

void RoomScene::CompleteLevel() {
    fw::GameStateManager::SetCurrentState(fw::GameState::Game);
    EarLevelManager::AllElementSpawned();
}

void RoomScene::FailLevel() {
    fw::GameStateManager::SetCurrentState(fw::GameState::Game);
    EarLevelManager::LevelFailed();
}

// The part before the first slash names the root and the rest is searched from its transform:
// "Canvas/A/B" finds "Canvas", then "A/B". Without a slash, substr takes the whole string and the
// root itself is the result.
Transform* RoomScene::Find(const std::string& path) {
    const auto slash = path.find('/');
    GameObject* root = GameObject::Find(path.substr(0, slash));
    if (!root) return nullptr;
    return slash == std::string::npos ? &root->GetTransform() : root->GetTransform().Find(path.substr(slash + 1));
}

GameObject& RoomScene::Obj(const std::string& path) {
    Transform* t = Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t->GetGameObject();
}

Button& RoomScene::ButtonAt(const std::string& path) { return *Obj(path).GetComponent<Button>(); }

bool RoomScene::Clickable(Button& b) { return b.Interactable() && b.IsActiveAndEnabled(); }

SpawnCharactersManager& RoomScene::Spawner() { return *Obj("Characters").GetComponent<SpawnCharactersManager>(); }

// Returns the first active entry in list order, skipping null ones, or null when none is active.
GameObject* RoomScene::ShownPatient() {
    for (auto& c : Spawner().CharactersList())
        if (c && c->GetGameObject().ActiveSelf()) return &c->GetGameObject();
    return nullptr;
}

int RoomScene::Count(const std::string& event) {
    int n = 0;
    // The kind test comes first because operator[] on a const json needs the key to exist, and the
    // later keys are read only once the kind matches.
    for (const auto& l : trace::Captured())
        if (l["kind"] == "event" && l["name"] == event) ++n;
    return n;
}

int RoomScene::FadeInStarts() {
    int n = 0;
    for (const auto& l : trace::Captured())
        if (l["kind"] == "fade" && l["op"] == "start" && l["type"] == "FadeIn") ++n;
    return n;
}

std::vector<nlohmann::json> RoomScene::Reports(const std::string& name) {
    std::vector<nlohmann::json> out;
    // value() gives a default for an absent key, so a line without a service is passed over.
    // Matches are copied, in trace order.
    for (const auto& l : trace::Captured())
        if (l["kind"] == "analytics" && l.value("service", "") == "AppMetrica" && l.value("name", "") == name) out.push_back(l);
    return out;
}

}  // namespace ec::game::test
