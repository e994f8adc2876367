// The laser's collection: it evaporates pimples with its beam. While the
// player touches the screen during the laser's turn it casts a ray (20 units)
// from its emitter along the emitter's forward axis and draws the beam to
// the hit point. On the ear the ear-burn effect plays and steering is normal;
// on a pimple the laser locks (no moving, no turning), the evaporation effect
// plays and the pimple loses 0.5 points per cast until it is collected and
// its collider switched off; the next ray then reaches the ear and releases
// the lock. Lifting the finger hides the beam and stops the effects but does
// not release the lock.
//
//   {"type": "LaserCollectController", "laserContainer": "Laser/Emitter",
//    "laser": "Laser/Beam", "laserEvaporateVfx": "Laser/Evaporate Vfx",
//    "laserEarVfx": "Laser/Ear Vfx"}
//
// The touch handler is added each time the laser is reset (at creation and
// at each activation), so during its turn it runs twice per frame: two casts,
// one point off a pimple per frame. Every handler added is removed when the
// component is destroyed.
//
// A hit on something that is neither tagged "Ear" nor a pimple counts as the
// ear (the scene keeps only the ear and the pimples in the beam's path).
//
// Not here: the pimple's points (EarElementController::EvaporatePimple), the
// steering (LaserMoveController), listening to element events (the laser
// needs none).
#pragma once
#include <array>
#include <string_view>
#include <glm/glm.hpp>
#include "engine/core/EnumNames.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Ref.h"
#include "game/ear/instruments/InstrumentCollectBase.h"

namespace ec::game {

class EarElementController;

// What the last ray hit, and so which effect plays.
enum class LaserHitVfxType : int { Ear = 0, EarElement = 1 };

class LaserCollectController final : public InstrumentCollectBase {
    EC_COMPONENT(LaserCollectController)
public:
    static constexpr float kRayLength = 20.0f;

    // Authored.
    Ref<GameObject> laserContainer;      // the emitter: origin and direction (forward) of the ray
    Ref<LineRenderer> laser;             // the beam (2 points); its object shown while touching
    Ref<ParticleSystem> laserEvaporateVfx;  // at the hit point on a pimple
    Ref<ParticleSystem> laserEarVfx;        // at the hit point on the ear

    void ResetData() override;
    // False hides the beam and stops both effects (the movement stopped).
    void SetLaserState(bool active);
    // The movement has started: the laser may fire.
    void SetCanUpdateLaser(bool value) { canUpdateLaser = value; }
    void OnHold(glm::vec2 value, bool isTouching);

    // Readable for the bot and tests.
    bool CanUpdateLaser() const { return canUpdateLaser; }
    bool LaserIsActive() const { return laserIsActive; }
    bool IsLocked() const { return cashedPimple; }
    bool EarVfxIsPlaying() const { return earLaserVfxIsPlaying; }
    bool ElementVfxIsPlaying() const { return elementLaserVfxIsPlaying; }
    glm::vec3 HitPoint() const { return hitPoint; }
    LaserHitVfxType CurrentLaserHitVfx() const { return currentLaserHitVfx; }
    EarElementController* CurrentPimple() const { return currentPimple.Get(); }
    int TouchSubscriptions() const { return touchSubscriptions; }

    void Read(Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void RayCast();
    void HitEar();
    void HitEarElement(EarElementController& element);
    void CashPimpleComponent(EarElementController& element);
    void PlayVfxHit();
    void StopVfxHit();
    void StartUpdateRayCast();
    void StopUpdateRayCast();
    void ShowBeam(bool shown);
    glm::vec3 EmitterPosition() const;

    bool cashedPimple = false;
    bool componentReset = false;
    bool canUpdateLaser = false;
    bool laserIsActive = false;
    bool earLaserVfxIsPlaying = false;
    bool elementLaserVfxIsPlaying = false;
    glm::vec3 hitPoint{0.0f};
    RaycastHit hitInfo;
    LaserHitVfxType currentLaserHitVfx = LaserHitVfxType::Ear;
    Ref<EarElementController> currentPimple;
    int touchSubscriptions = 0;
};

}  // namespace ec::game

namespace ec {
class GameObject;

template <> struct EnumNames<game::LaserHitVfxType> {
    static constexpr std::array<std::string_view, 2> names{"Ear", "EarElement"};
};
}  // namespace ec
