/*
 * Animates one ear element from the state its EarElementController reports. Awake records the
 * resting place, scales and colours, and Start fits the parts to the real wall. Update first
 * catches the one-time changes, collected and burst, then runs highlight, ring, damage and pose.
 * That order counts: the ring reads the reach and highlight just worked out, and the pose reads
 * the hurts that the damage step eased. Effects are loaded in Read and taken from the pool by
 * Spawn.
 */
#include "game/presentation/EarElementLook.h"

#include <algorithm>
#include <cmath>
#include "catalogs/LayerCatalog.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/pooling/PoolingManager.h"
#include "game/ear/levels/EarElementController.h"
#include "game/progression/EarLevelManager.h"

namespace ec::game {

EC_REGISTER_COMPONENT(EarElementLook);

namespace {

constexpr float kTwoPi = 6.2831853f;

// The fraction of the way to a target covered in dt with time constant tau.
float Approach(float dt, float tau) { return tau > 0.0f ? 1.0f - std::exp(-dt / tau) : 1.0f; }

// A steady number in 0..1 from a place, so each element varies the same way every run.
float Hash01(glm::vec3 p) {
    // Taking away the floor keeps the fraction positive for negative values too: -2.3 gives 0.7.
    const float h = std::sin(glm::dot(p, glm::vec3(12.9898f, 78.233f, 37.719f))) * 43758.5453f;
    return h - std::floor(h);
}

// An empty path means no effect and is no error. A path that cannot be read is reported and also
// gives null, which Spawn accepts.
std::shared_ptr<const ObjectTemplate> LoadEffect(Fields& f, std::string_view field, const std::string& path) {
    if (path.empty()) return nullptr;
    auto tmpl = Resources::LoadTemplate(path);
    if (!tmpl) f.Fail(field, "names a template that could not be read: '" + path + "'");
    return tmpl;
}

}  // namespace

void ReachLook::Read(Fields& f) {
    f("nearAmount", nearAmount);
    f("inReachAmount", inReachAmount);
    f("fadeTime", fadeTime);
    f("pulseSpeed", pulseSpeed);
    f("pulseAmount", pulseAmount);
    f("ringStart", ringStart);
    f("touchingAmount", touchingAmount);
    // The margins sit in the same block as the look's own fields, although the code keeps them in
    // a struct of their own.
    f("touchMargin", margins.touchMargin);
    f("depthMargin", margins.depthMargin);
    f("beamMargin", margins.beamMargin);
    f("wallRadius", margins.wallRadius);
}

void PimpleLook::Read(Fields& f) {
    f("swellPerHurt", swellPerHurt);
    f("headGrowthPerHurt", headGrowthPerHurt);
    f("hurtColor", hurtColor);
    f("hurtEmission", hurtEmission);
    f("throbAmount", throbAmount);
    f("throbSpeed", throbSpeed);
    f("throbSpeedUpPerHurt", throbSpeedUpPerHurt);
    f("stepTime", stepTime);
    f("heatEmission", heatEmission);
    f("dangerMargin", dangerMargin);
    f("dangerEmission", dangerEmission);
    f("dangerPulseSpeed", dangerPulseSpeed);
    f("splat", splat);
    f("splatGrowTime", splatGrowTime);
}

void EarElementLook::Read(Fields& f) {
    f.Required("look", look);
    f("shadow", shadow);
    f("head", head);
    f("ring", ring);
    f("reach", reach);
    f("pimple", pimple);
    f("jitterYaw", jitterYaw);
    f("jitterScale", jitterScale);
    f("leaveDuration", leaveDuration);
    f("wallDistance", wallDistance);
    f("wallSettle", wallSettle);
    f("collectVfx", collectVfx);
    f("spotVfx", spotVfx);
    f("clearedVfx", clearedVfx);
    collectTemplate = LoadEffect(f, "collectVfx", collectVfx);
    spotTemplate = LoadEffect(f, "spotVfx", spotVfx);
    clearedTemplate = LoadEffect(f, "clearedVfx", clearedVfx);
    // Needs `pimple` to have been read above. The path is a field inside that block, so a failure
    // is reported under the block's name.
    splatTemplate = LoadEffect(f, "pimple", pimple.splat);
}

void EarElementLook::Awake() {
    element = GetGameObject().GetComponent<EarElementController>();
    // Kept because the element may be moved later: the wall probe, the burst and most of the
    // collect effects refer to where it started.
    home = GetTransform().Position();
    homeRotation = GetTransform().Rotation();
    if (GameObject* l = look.Get()) {
        Transform& t = l->GetTransform();
        lookScale = t.LocalScale();
        lookRotation = t.LocalRotation();
        l->GetComponentsInChildren<MeshRenderer>(renderers, true);
        body = l->GetComponent<MeshRenderer>();
        // The second hash is taken at a shifted place, so that yaw and size vary independently.
        const float u = Hash01(home), v = Hash01(home + glm::vec3(0.37f, 1.71f, 0.53f));
        // With jitterScale 0.1 and v = 0.75 the size factor is 1.05; v = 0.5 leaves the size as
        // authored.
        jitter = 1.0f + jitterScale * (2.0f * v - 1.0f);
        lookRotation = lookRotation * glm::angleAxis(glm::radians(jitterYaw * (2.0f * u - 1.0f)), glm::vec3(0, 1, 0));
        t.SetLocalRotation(lookRotation);
        t.SetLocalScale(lookScale * jitter);
    }
    if (body) {
        // The resting colours. ShowDamage mixes from them afresh instead of from the last result,
        // so the tint cannot build up over frames.
        bodyColor = body->material.color;
        bodyEmission = body->material.emission;
    }
    if (GameObject* h = head.Get()) headScale = h->GetTransform().LocalScale();
    if (GameObject* r = ring.Get()) {
        ringScale = r->GetTransform().LocalScale();
        r->SetActive(false);
    }
}

void EarElementLook::Start() {
    // The canal is bumpy: find where the wall really is under the element.
    RaycastHit hit;
    // The ray runs along the element's own down axis. If it finds no wall within reach, the parts
    // stay where they were authored.
    const glm::vec3 down = -(homeRotation * glm::vec3(0.0f, 1.0f, 0.0f));
    if (!Physics::Raycast(home, down, wallDistance + wallSettle, catalogs::LayerMaskCatalog::Ear, hit)) return;
    // Positive when the wall lies farther than authored: a hit at 0.25 with wallDistance 0.2
    // lowers the parts by 0.05. The ray's length already limits the far side; the clamp matters
    // for a wall that is too close.
    wallShift = std::clamp(glm::length(hit.point - home) - wallDistance, -wallSettle, wallSettle);
    for (GameObject* o : {look.Get(), shadow.Get(), ring.Get()}) {
        if (!o) continue;
        Transform& t = o->GetTransform();
        t.SetLocalPosition(t.LocalPosition() - glm::vec3(0.0f, wallShift, 0.0f));
    }
}

void EarElementLook::Update() {
    if (!element) return;
    const float dt = Time::DeltaTime();
    // The seen flags make OnCollected and OnBurst run once, since the states they watch stay
    // readable on later frames.
    if (!collectedSeen && element->IsCollected()) {
        collectedSeen = true;
        OnCollected();
    }
    if (!burstSeen && element->ElementType() == game::EarElementType::Pimple && !element->PimpleActive()) {
        burstSeen = true;
        OnBurst();
    }
    ShowHighlight(dt);
    ShowRing();
    ShowDamage(dt);
    ShowPose(dt);
}

void EarElementLook::ShowHighlight(float dt) {
    currentReach = ReachNow(*element, reach.margins);
    float target = 0.0f;
    if (currentReach == ElementReach::Touching) {
        target = reach.touchingAmount;
    } else if (currentReach == ElementReach::InReach) {
        const float wave = 0.5f + 0.5f * std::sin(kTwoPi * reach.pulseSpeed * static_cast<float>(Time::GameTime()));
        // The pulse only dips below inReachAmount: with an amount of 0.8 and a pulse of 0.25 it
        // swings between 0.6 and 0.8.
        target = reach.inReachAmount * (1.0f - reach.pulseAmount * wave);
    } else if (currentReach == ElementReach::Near) {
        target = reach.nearAmount;
    }
    // Covers a share of the remaining gap that depends on elapsed time, so the fade looks alike at
    // any frame rate: after one fadeTime about 63% is done.
    highlight += (target - highlight) * Approach(dt, reach.fadeTime);
    // The easing alone would approach zero without arriving.
    if (highlight < 1e-3f && target == 0.0f) highlight = 0.0f;
    for (MeshRenderer* r : renderers) r->SetHighlight(highlight);
}

void EarElementLook::ShowRing() {
    GameObject* r = ring.Get();
    if (!r) return;
    // Only beyond the soft "at your depth" mark: the ring says "take it now".
    const float span = std::max(1e-3f, reach.inReachAmount - reach.nearAmount);
    float amount = leaving ? 0.0f : std::clamp((highlight - reach.nearAmount) / span, 0.0f, 1.0f);
    // A touch shows the full ring at once, without waiting for the highlight to catch up.
    if (!leaving && currentReach == ElementReach::Touching) amount = 1.0f;
    const bool shown = amount > 0.05f;
    if (r->ActiveSelf() != shown) r->SetActive(shown);
    if (shown) r->GetTransform().SetLocalScale(ringScale * glm::mix(reach.ringStart, 1.0f, amount));
}

// Health lost so far, 0 for an unhurt element.
int EarElementLook::Hurts() const { return EarElementController::kAmountHealth - element->AmountHealth(); }

// A sine from -1 to 1 that quickens with damage: with throbSpeed 1 and a speed-up of 0.5, the
// third hurt beats at 1 x (1 + 0.5 x 2) = 2 times a second. It is 0 while unhurt.
float EarElementLook::Throb() const {
    const int hurts = Hurts();
    if (hurts <= 0) return 0.0f;
    const float rate = pimple.throbSpeed * (1.0f + pimple.throbSpeedUpPerHurt * static_cast<float>(hurts - 1));
    return std::sin(kTwoPi * rate * static_cast<float>(Time::GameTime()));
}

void EarElementLook::ShowDamage(float dt) {
    if (element->ElementType() != game::EarElementType::Pimple || !body) return;
    // Hurts come in whole steps; this eased copy lets colour, head and swelling grow smoothly.
    shownHurts += (static_cast<float>(Hurts()) - shownHurts) * Approach(dt, pimple.stepTime);
    // Full colour one hurt before the burst: that is the warning.
    const float damage = std::clamp(shownHurts / static_cast<float>(EarElementController::kAmountHealth - 1), 0.0f, 1.0f);
    const float glow = Hurts() > 0 ? 0.5f + 0.5f * Throb() : 0.0f;
    // 0 at full PimpleHp and 1 when it is used up, apart from the hurts counted above.
    const float heat = std::clamp(1.0f - element->PimpleHp() / EarElementController::kPimpleHp, 0.0f, 1.0f);
    // The near miss: the tip of a brush, hook or tweezers comes close.
    danger = PimpleDanger(*element, pimple.dangerMargin);
    // Swings between 0.1 and 1 times the danger, so the glow never goes fully dark while the tip
    // is close.
    const float alarm = danger > 0.0f
                            ? danger * (0.55f + 0.45f * std::sin(kTwoPi * pimple.dangerPulseSpeed * static_cast<float>(Time::GameTime())))
                            : 0.0f;
    body->material.color = glm::mix(bodyColor, pimple.hurtColor, damage);
    body->material.emission =
        bodyEmission + pimple.hurtEmission * damage * glow + pimple.heatEmission * heat + pimple.dangerEmission * alarm;
    if (GameObject* h = head.Get()) h->GetTransform().SetLocalScale(headScale * (1.0f + pimple.headGrowthPerHurt * shownHurts));
}

// The factors for jitter, swelling and leaving are multiplied onto the authored scale, which is
// set anew here each frame. Once the look is switched off, the early return ends the work.
void EarElementLook::ShowPose(float dt) {
    GameObject* l = look.Get();
    if (!l || !l->ActiveSelf()) return;
    float size = jitter;
    if (element->ElementType() == game::EarElementType::Pimple)
        size *= 1.0f + pimple.swellPerHurt * shownHurts + pimple.throbAmount * static_cast<float>(Hurts()) * Throb();
    if (leaving) {
        leaveTime += dt;
        // A duration of zero hides the look at once and never reaches the division below.
        if (leaveDuration <= 0.0f || Time::Reached(leaveTime, leaveDuration)) {
            l->SetActive(false);
            return;
        }
        const float t = std::clamp(static_cast<float>(leaveTime / leaveDuration), 0.0f, 1.0f);
        size *= 1.0f - t * t;  // eases in: it is seen to go, then goes quickly
    }
    l->GetTransform().SetLocalScale(lookScale * size);
}

void EarElementLook::OnCollected() {
    if (GameObject* s = shadow.Get()) s->SetActive(false);
    leaving = true;
    leaveTime = 0.0;
    for (MeshRenderer* r : renderers) r->SetHighlight(0.0f);
    highlight = 0.0f;
    const game::EarElementType kind = element->ElementType();
    // Other kinds may have been carried off, so their effect plays where the element is now, not
    // at home.
    if (kind != game::EarElementType::Pimple) Spawn(collectTemplate, GetTransform().Position(), homeRotation);
    else Spawn(collectTemplate, home, homeRotation);  // the steam rises where the pimple was
    Spawn(spotTemplate, home, homeRotation);
    // Plays for the last element of its kind: the count must already be 0 here.
    if (EarLevelManager::ElementsLeft(kind) == 0) Spawn(clearedTemplate, home, homeRotation);
}

void EarElementLook::OnBurst() {
    if (GameObject* s = shadow.Get()) s->SetActive(false);
    // The same shift that Start gave the parts, in world space, so the splat lies on the real
    // wall.
    const glm::vec3 onWall = home - homeRotation * glm::vec3(0.0f, wallShift, 0.0f);
    GameObject* splat = Spawn(splatTemplate, onWall, homeRotation);
    if (!splat) return;
    Transform& t = splat->GetTransform();
    // Read before the scale is zeroed, as it is the size the tween grows to.
    const glm::vec3 size = t.LocalScale();
    t.SetLocalScale(glm::vec3(0.0f));
    Tweens::Scale(t, size, pimple.splatGrowTime).SetEase(Ease::OutBack);
}

// Null when there is no template, so a caller that uses the result has to check it, as OnBurst
// does.
GameObject* EarElementLook::Spawn(const std::shared_ptr<const ObjectTemplate>& tmpl, glm::vec3 position,
                                  glm::quat rotation) {
    if (!tmpl) return nullptr;
    GameObject& copy = fw::PoolingManager::GetPooledObject(*tmpl);
    // Placed while still off, so what plays on activation starts there.
    copy.GetTransform().SetPosition(position);
    copy.GetTransform().SetRotation(rotation);
    copy.SetActive(true);
    return &copy;
}

}  // namespace ec::game
