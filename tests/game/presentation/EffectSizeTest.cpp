// Effects sized to read on a phone: in the Ear's own view at 540x960, what a
// collection and a burst pimple set off spans at least 5 % of the screen's
// width at its widest, and so does its biggest piece (counting the particles
// one sees, not the faint ones), even for an element as deep as any level
// puts one.
#include <algorithm>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "framework/flow/SceneLocationManager.h"
#include "framework/pooling/PoolingManager.h"
#include "game/progression/EarLevelManager.h"
#include "tests/support/GameScenesFixture.h"

namespace ec::game {
namespace {

constexpr glm::vec2 kScreen{540.0f, 960.0f};
// A particle fainter than this does not count towards what is seen.
constexpr float kVisible = 0.4f;
// The deepest element of the authored levels, on the canal's top wall.
constexpr glm::vec3 kDeepest{0.0f, 0.5f, 2.65f};

class EffectSize : public test::GameScenesFixture {
protected:
    void SetUp() override {
        GameScenesFixture::SetUp();
        EarLevelManager::OverrideLevelForRun(2, 3);
        fw::SceneLocationManager::SetSceneLocationType(fw::SceneLocationType::Ear);
        ASSERT_TRUE(SceneManager::LoadNow(1));
        Frames(60 * 3);  // the camera has flown in
    }

    // The widest the effects' particles span across the screen, in pixels,
    // over their playback from `at`.
    struct Seen {
        float span = 0.0f;     // the widest the particles spread across the screen
        float biggest = 0.0f;  // the widest one particle grows
    };
    Seen Measure(const std::vector<std::string>& effects, glm::vec3 at) {
        const Camera* camera = Camera::Main();
        EXPECT_NE(camera, nullptr);
        if (!camera) return {};
        std::vector<ParticleSystem*> systems;
        for (const std::string& path : effects) {
            const auto tmpl = Resources::LoadTemplate(path);
            EXPECT_NE(tmpl, nullptr) << path;
            if (!tmpl) continue;
            GameObject& copy = fw::PoolingManager::GetPooledObject(*tmpl);
            copy.GetTransform().SetPosition(at);
            copy.SetActive(true);
            copy.GetComponentsInChildren(systems);
        }
        const glm::vec3 right = camera->GetTransform().Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
        Seen seen;
        for (int frame = 0; frame < 60; ++frame) {
            Frames(1);
            float lo = kScreen.x, hi = 0.0f;
            for (const ParticleSystem* s : systems)
                for (const Particle& p : s->Particles()) {
                    if (s->ColorOf(p).a < kVisible) continue;
                    const float half = s->SizeOf(p) * 0.5f;
                    const float left = camera->WorldToScreenPoint(p.position - right * half, kScreen).x;
                    const float rightEdge = camera->WorldToScreenPoint(p.position + right * half, kScreen).x;
                    lo = std::min(lo, left);
                    hi = std::max(hi, rightEdge);
                    seen.biggest = std::max(seen.biggest, rightEdge - left);
                }
            seen.span = std::max(seen.span, hi - lo);
        }
        return seen;
    }
};

TEST_F(EffectSize, CollectionsAndABurstPimpleReadOnAPhone) {
    struct Case {
        const char* what;
        std::vector<std::string> effects;
    };
    const Case cases[] = {
        {"debris", {"Effects/Debris Puff", "Effects/Clean Sparkle"}},
        {"wax", {"Effects/Wax Drops", "Effects/Clean Sparkle"}},
        {"hair", {"Effects/Hair Flick", "Effects/Clean Sparkle"}},
        {"the spot's sparkle alone", {"Effects/Clean Sparkle"}},
        {"a burst pimple", {"Effects/Pimple Explosion", "Effects/Pimple Splat"}},
    };
    for (const Case& c : cases) {
        const Seen seen = Measure(c.effects, kDeepest);
        EXPECT_GE(seen.span, 0.05f * kScreen.x) << c.what << " spans " << seen.span << " px";
        // And not as a cloud of specks: one piece of it (a flash, a blob) alone is that wide.
        EXPECT_GE(seen.biggest, 0.05f * kScreen.x) << c.what << "'s biggest piece is " << seen.biggest << " px";
    }
}

}  // namespace
}  // namespace ec::game
