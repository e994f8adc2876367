/*
 * Builds the JSON of a small ear scene, loads it into the active scene, and gives tests lookups
 * over the loaded objects and the captured trace. Element, List and Level only make JSON and need
 * no engine. SetUp has to run before LoadEar, since it creates the engine and initializes the
 * managers. After loading, Find reaches objects by path and Events filters what the trace has
 * recorded.
 */
#include "tests/support/EarTestSupport.h"

#include <cmath>
#include <memory>
#include "engine/core/Trace.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/input/InputUpdateManager.h"
#include "framework/vibration/VibrationManager.h"
#include "game/progression/EarLevelManager.h"
#include "game/progression/InstrumentsManager.h"

namespace ec::game::test {

// The sine is negated so that a growing angle turns counter-clockwise, as the z rotation does. At
// 90 degrees the position is (-0.5, 0, depth) and the rotation 270, which points the element's up
// axis along +x, back to the canal axis.
json Element(const std::string& kind, float angle, float depth, const std::string& name) {
    const float a = glm::radians(angle);
    json e = {{"template", "Ear/Elements/" + kind},
              {"position", {-0.5f * std::sin(a), 0.5f * std::cos(a), depth}},
              {"rotation", {0.0f, 0.0f, angle + 180.0f}}};
    if (!name.empty()) e["name"] = name;
    return e;
}

json List(std::initializer_list<json> items) {
    json list = json::array();
    for (const json& item : items) list.push_back(item);
    return list;
}

// `elements` must already be a JSON array, as it becomes the children as it stands.
json Level(const std::string& name, json elements, bool active) {
    return {{"name", name}, {"active", active}, {"components", json::array({{{"type", "EarLevel"}}})}, {"children", std::move(elements)}};
}
json Level(const std::string& name, std::initializer_list<json> elements, bool active) {
    return Level(name, List(elements), active);
}

void EarFixture::SetUp() {
    EngineFixture::SetUp();
    InstrumentsManager::Initialize();
    EarLevelManager::Initialize();
    fw::VibrationManager::Initialize();
    // The callback reads the fixture's touch state on each call, so Touch and Release take effect
    // without installing it again. While released it still reports a zero movement with false.
    engine->SetInputSource([this] {
        if (touching) fw::InputUpdateManager::OnTouch()(touch, true);
        else fw::InputUpdateManager::OnTouch()(glm::vec2(0.0f), false);
    });
}

void EarFixture::LoadEar(json levels) {
    json doc = {{"name", "Ear Test"},
                {"objects",
                 {{{"name", "Ear"}, {"children", {{{"template", "Ear/Ear Canal"}}}}},
                  {{"name", "Instruments"},
                   {"children", {{{"template", "Ear/Instruments/Brush"}}, {{"template", "Ear/Instruments/Hook"}}}}},
                  {{"name", "Instrument Activation"},
                   {"components", {{{"type", "ActivateInstrumentManager"}, {"instrumentsContainer", "Instruments"}}}}},
                  {{"name", "Levels"}, {"children", std::move(levels)}},
                  {{"name", "Ear Levels"},
                   {"components", {{{"type", "EarLevelsController"}, {"levelsContainer", "Levels"}}}}}}}};
    SceneLoader::LoadScene(std::make_shared<json>(std::move(doc)), "Ear Test.json", TheWorld().ActiveScene());
}

// Matches the part before the first slash against the scene's roots and hands the rest to
// Transform::Find: "Instruments/Hook" looks for "Hook" under the root "Instruments". A path that
// leads nowhere throws, so callers get a valid reference.
GameObject& EarFixture::Find(const std::string& path) {
    const auto slash = path.find('/');
    for (GameObject* r : TheWorld().Roots(TheWorld().ActiveScene())) {
        if (r->Name() != path.substr(0, slash)) continue;
        if (slash == std::string::npos) return *r;
        if (Transform* t = r->GetTransform().Find(path.substr(slash + 1))) return t->GetGameObject();
    }
    throw std::runtime_error("no object " + path);
}

std::vector<json> EarFixture::Events(const std::string& name) {
    std::vector<json> out;
    // The empty defaults let lines without a kind or name be skipped instead of throwing.
    for (const json& line : trace::Captured())
        if (line.value("kind", "") == "event" && line.value("name", "") == name) out.push_back(line);
    return out;
}

}  // namespace ec::game::test
