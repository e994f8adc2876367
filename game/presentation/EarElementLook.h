// How one ear element looks from moment to moment, on top of what the game
// does to it. It reads the element's state each frame and never changes it:
//
// - the reach mark: a steady bright rim (MeshRenderer::SetHighlight) while
//   the instrument touches it, a pulsing one when the next small move takes
//   it, a softer one when it is at the
//   tip's depth (ElementReach), pulsing gently, easing in and out, and a
//   ring on the wall around it while in reach;
// - the look and its contact shadow sit on the canal wall's real surface
//   (its bumps found once by a ray); the shadow is switched off once the
//   element leaves the wall;
// - a collected element that rides on its instrument shrinks away
//   (`leaveDuration`), so that it never hides what is still on the wall;
// - a pimple shows its damage: each hurt swells and reddens it a step, its
//   white head grows and it throbs faster, so that the last hurt is expected;
//   under the laser it heats up; a burst leaves a splat on the wall; while
//   the brush, hook or tweezers comes close it flashes red (the near miss);
// - effects: a burst of the element's kind where it is collected, sparkles on
//   its spot, and bigger sparkles when it was the last of its kind.
//
//   {"type": "EarElementLook", "look": "Debris/Look", "shadow": "Debris/Shadow",
//    "reach": {"nearAmount": 0.35, "touchMargin": 0.06}, "leaveDuration": 0.25,
//    "collectVfx": "Effects/Debris Puff", "spotVfx": "Effects/Clean Sparkle"}
//
// The element's own transform belongs to the game (its growth, jolts and
// shakes); this component only moves its `look` child, whose authored pose is
// the rest pose. Not here: the reach geometry (ElementReach), the game's own
// hit and burst effects (SpawnVfxManager).
#pragma once
#include <memory>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Ref.h"
#include "game/presentation/ElementReach.h"

namespace ec {
class GameObject;
}

namespace ec::game {

class EarElementController;

struct ReachLook {
    float nearAmount = 0.35f;     // highlight when at the tip's depth
    float inReachAmount = 1.0f;   // highlight when the instrument can take it now
    float fadeTime = 0.08f;       // seconds to settle on a new amount (time constant)
    float pulseSpeed = 2.5f;      // pulses per second of the in-reach mark
    float pulseAmount = 0.25f;    // fraction the in-reach mark dips in a pulse
    float ringStart = 0.55f;      // the ring's size, as a fraction of its own, as it appears
    float touchingAmount = 1.3f;  // highlight while the instrument touches it (steady, no pulse)
    ReachMargins margins;

    void Read(Fields& f);
};

struct PimpleLook {
    float swellPerHurt = 0.1f;        // look scale added per hurt
    float headGrowthPerHurt = 0.15f;  // head scale added per hurt
    glm::vec4 hurtColor{0.85f, 0.1f, 0.12f, 1.0f};  // body colour one hurt before bursting
    glm::vec3 hurtEmission{0.35f, 0.02f, 0.02f};    // glow at the throb's peak, one hurt before bursting
    float throbAmount = 0.03f;   // throb scale per hurt
    float throbSpeed = 1.2f;     // throbs per second at the first hurt
    float throbSpeedUpPerHurt = 0.5f;  // fraction faster with each further hurt
    float stepTime = 0.12f;      // seconds a damage step takes to show (time constant)
    glm::vec3 heatEmission{0.9f, 0.35f, 0.1f};  // glow when the laser has nearly evaporated it
    float dangerMargin = 0.12f;                 // the near-miss warning starts this far from touching
    glm::vec3 dangerEmission{0.9f, 0.05f, 0.05f};  // its glow when touching
    float dangerPulseSpeed = 5.0f;              // its flashes per second
    std::string splat;           // template left on the wall by a burst
    float splatGrowTime = 0.2f;

    void Read(Fields& f);
};

class EarElementLook final : public Component {
    EC_COMPONENT(EarElementLook)
public:
    // Authored.
    Ref<GameObject> look;    // the drawn part; its scale and turn are ours
    Ref<GameObject> shadow;  // the contact shadow, off once the element leaves the wall
    Ref<GameObject> head;    // a pimple's head, grown by damage
    Ref<GameObject> ring;    // a glowing ring on the wall around it while in reach
    ReachLook reach;
    PimpleLook pimple;
    float jitterYaw = 0.0f;    // degrees of turn about the look's up, varied per element
    float jitterScale = 0.0f;  // fraction of size varied per element
    float leaveDuration = 0.25f;
    // How far below the element's centre its look is authored to meet the
    // canal wall; the look and shadow follow the wall's real bumps from there.
    float wallDistance = 0.1f;
    float wallSettle = 0.04f;  // at most this far either way
    std::string collectVfx;  // where it is collected
    std::string spotVfx;     // on its spot on the wall when collected
    std::string clearedVfx;  // on its spot when it was the last of its kind

    // Readable for tests and the contact sheet.
    float Highlight() const { return highlight; }
    ElementReach Reach() const { return currentReach; }
    float ShownHurts() const { return shownHurts; }
    float Danger() const { return danger; }
    bool Leaving() const { return leaving; }

    void Read(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnCollected();
    void OnBurst();
    void ShowHighlight(float dt);
    void ShowRing();
    void ShowDamage(float dt);
    void ShowPose(float dt);
    int Hurts() const;
    float Throb() const;  // -1..1, 0 while unhurt
    GameObject* Spawn(const std::shared_ptr<const ObjectTemplate>& tmpl, glm::vec3 position, glm::quat rotation);

    EarElementController* element = nullptr;
    std::vector<MeshRenderer*> renderers;
    MeshRenderer* body = nullptr;  // the look's own renderer: the colour that damage changes
    glm::vec4 bodyColor{1.0f};
    glm::vec3 bodyEmission{0.0f};
    glm::vec3 lookScale{1.0f};
    glm::quat lookRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 headScale{1.0f};
    glm::vec3 ringScale{1.0f};
    glm::vec3 home{0.0f};
    float wallShift = 0.0f;  // how much deeper than authored the wall is here
    glm::quat homeRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float jitter = 1.0f;
    std::shared_ptr<const ObjectTemplate> collectTemplate, spotTemplate, clearedTemplate, splatTemplate;

    ElementReach currentReach = ElementReach::None;
    float highlight = 0.0f;
    float shownHurts = 0.0f;
    float danger = 0.0f;
    double leaveTime = 0.0;  // summed in double: a leave of N/60 s ends on frame N
    bool leaving = false;
    bool collectedSeen = false;
    bool burstSeen = false;
};

}  // namespace ec::game
