// A small Ear location for the gameplay tests: the real canal, brush and hook
// templates, the activation manager and a levels container, built from JSON
// in code (templates come from the game's assets; each is included under a
// parent object, as the Ear scene does). Touch is fed to the
// instruments through InputUpdateManager::OnTouch at the start of each frame.
// The helpers are compiled once, in EarTestSupport.cpp.
#pragma once
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include "engine/scene/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace ec::game::test {

using nlohmann::json;

// An element entry on the canal wall: `angle` degrees about z (0 is straight
// up, +y), `depth` along z, at radius 0.5, its up axis towards the canal axis.
json Element(const std::string& kind, float angle, float depth, const std::string& name = "");

// A braced list of one json is an array of it to GCC and that json itself to
// clang: the helpers take braced lists as lists, whatever their length.
json List(std::initializer_list<json> items);

json Level(const std::string& name, json elements, bool active = false);
json Level(const std::string& name, std::initializer_list<json> elements, bool active = false);

class EarFixture : public ec::test::EngineFixture {
protected:
    void SetUp() override;

    // Loads the canal, the instruments (brush and hook), the activation
    // manager and `levels` under "Levels" with their controller.
    void LoadEar(std::initializer_list<json> levels) { LoadEar(List(levels)); }
    void LoadEar(json levels);

    static GameObject& Find(const std::string& path);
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
    static std::vector<json> Events(const std::string& name);
    static int Count(const std::string& name) { return static_cast<int>(Events(name).size()); }

    bool touching = false;
    glm::vec2 touch{0.0f};
};

}  // namespace ec::game::test
