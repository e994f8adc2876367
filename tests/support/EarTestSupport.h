// A small Ear location for the gameplay tests: the real canal, brush and hook
// templates, the activation manager and a levels container, built from JSON
// in code (templates come from the game's assets; each is included under a
// parent object, as the Ear scene does). Touch is fed to the
// instruments through InputUpdateManager::OnTouch at the start of each frame.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/core/PubSubManager.h"
#include "framework/core/events/FrameworkEvents.h"
#include "framework/input/InputUpdateManager.h"
#include "framework/vibration/VibrationManager.h"
#include "game/core/events/EarEvents.h"
#include "game/progression/EarLevelManager.h"
#include "game/progression/InstrumentsManager.h"
#include "tests/support/EngineFixture.h"

namespace ec::game::test {

using nlohmann::json;

// An element entry on the canal wall: `angle` degrees about z (0 is straight
// up, +y), `depth` along z, at radius 0.5, its up axis towards the canal axis.
inline json Element(const std::string& kind, float angle, float depth, const std::string& name = "") {
    const float a = glm::radians(angle);
    json e = {{"template", "Ear/Elements/" + kind},
              {"position", {-0.5f * std::sin(a), 0.5f * std::cos(a), depth}},
              {"rotation", {0.0f, 0.0f, angle + 180.0f}}};
    if (!name.empty()) e["name"] = name;
    return e;
}

// A braced list of one json is an array of it to GCC and that json itself to
// clang: the helpers take braced lists as lists, whatever their length.
inline json List(std::initializer_list<json> items) {
    json list = json::array();
    for (const json& item : items) list.push_back(item);
    return list;
}

inline json Level(const std::string& name, json elements, bool active = false) {
    return {{"name", name}, {"active", active}, {"components", json::array({{{"type", "EarLevel"}}})}, {"children", std::move(elements)}};
}
inline json Level(const std::string& name, std::initializer_list<json> elements, bool active = false) {
    return Level(name, List(elements), active);
}

class EarFixture : public ec::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        InstrumentsManager::Initialize();
        EarLevelManager::Initialize();
        fw::VibrationManager::Initialize();
        engine->SetInputSource([this] {
            if (touching) fw::InputUpdateManager::OnTouch()(touch, true);
            else fw::InputUpdateManager::OnTouch()(glm::vec2(0.0f), false);
        });
    }

    // Loads the canal, the instruments (brush and hook), the activation
    // manager and `levels` under "Levels" with their controller.
    void LoadEar(std::initializer_list<json> levels) { LoadEar(List(levels)); }
    void LoadEar(json levels) {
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

    static GameObject& Find(const std::string& path) {
        const auto slash = path.find('/');
        for (GameObject* r : TheWorld().Roots(TheWorld().ActiveScene())) {
            if (r->Name() != path.substr(0, slash)) continue;
            if (slash == std::string::npos) return *r;
            if (Transform* t = r->GetTransform().Find(path.substr(slash + 1))) return t->GetGameObject();
        }
        throw std::runtime_error("no object " + path);
    }
    template <class T> static T& Get(const std::string& path) {
        T* c = Find(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no component on " + path);
        return *c;
    }

    void Touch(glm::vec2 perFrame) {
        touching = true;
        touch = perFrame;
    }
    void Release() {
        touching = false;
        touch = glm::vec2(0.0f);
    }
    // Runs frames until `done` holds; false after `limit` frames.
    template <class F> bool FramesUntil(F done, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // Trace lines of bus events by name, in order.
    static std::vector<json> Events(const std::string& name) {
        std::vector<json> out;
        for (const json& line : trace::Captured())
            if (line.value("kind", "") == "event" && line.value("name", "") == name) out.push_back(line);
        return out;
    }
    static int Count(const std::string& name) { return static_cast<int>(Events(name).size()); }

    bool touching = false;
    glm::vec2 touch{0.0f};
};

}  // namespace ec::game::test
