/*
 * Turns touch callbacks into ray casts, a beam, one of two effects and a steering lock. OnHold
 * drives it: RayCast classifies the hit and locks or releases the steering, PlayVfxHit then
 * switches effects to match, and the beam is shown last. Nothing fires until canUpdateLaser is
 * set, and ResetData clears it again. The flags cashedPimple and componentReset work as a pair, so
 * that lock and release each act on a change of target and not on every cast.
 */
#include "game/ear/instruments/LaserCollectController.h"

#include "catalogs/TagCatalog.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/input/InputUpdateManager.h"
#include "game/ear/levels/EarElementController.h"

namespace ec::game {
namespace {
using TouchHandler = Callable<void(glm::vec2, bool)>;
}  // namespace

EC_REGISTER_COMPONENT(LaserCollectController);

void LaserCollectController::Read(Fields& f) {
    f("laserContainer", laserContainer);
    f("laser", laser);
    f("laserEvaporateVfx", laserEvaporateVfx);
    f("laserEarVfx", laserEarVfx);
}

// Its own creation step: the laser hears neither element event.
void LaserCollectController::Awake() {
    instrumentMove = GetGameObject().GetComponent<IInstrumentMove>();
    ResetData();
}

void LaserCollectController::OnDestroy() {
    InstrumentCollectBase::OnDestroy();
    // The handlers are bound to this object, so each must go before it dies. The counter matches
    // removals to the additions in ResetData: after creation and one activation it is 2, and
    // Remove runs twice.
    for (; touchSubscriptions > 0; --touchSubscriptions)
        fw::InputUpdateManager::OnTouch().Remove(TouchHandler::Bind<&LaserCollectController::OnHold>(this));
}

glm::vec3 LaserCollectController::EmitterPosition() const {
    const GameObject* emitter = laserContainer.Get();
    return emitter ? emitter->GetTransform().Position() : GetTransform().Position();
}

// Both beam ends start at the emitter, giving a line of no length until a cast hits. Leaving
// componentReset false makes the first ear hit take the release branch and set the normal speed.
void LaserCollectController::ResetData() {
    earLaserVfxIsPlaying = elementLaserVfxIsPlaying = false;
    cashedPimple = componentReset = canUpdateLaser = laserIsActive = false;
    hitPoint = glm::vec3(0.0f);
    currentLaserHitVfx = LaserHitVfxType::Ear;
    if (LineRenderer* beam = laser.Get()) {
        const glm::vec3 origin = EmitterPosition();
        beam->SetPositionCount(2);
        beam->SetPosition(0, origin);
        beam->SetPosition(1, origin);
    }
    ShowBeam(false);
    fw::InputUpdateManager::OnTouch().Add(TouchHandler::Bind<&LaserCollectController::OnHold>(this));
    ++touchSubscriptions;
}

// True only opens the gate; the beam still waits for a touch. False shuts everything visible down
// whatever the flags say, but leaves the pimple lock as it is.
void LaserCollectController::SetLaserState(bool active) {
    canUpdateLaser = active;
    if (active) return;
    ShowBeam(false);
    laserIsActive = false;
    if (ParticleSystem* vfx = laserEvaporateVfx.Get()) vfx->Stop(true);
    if (ParticleSystem* vfx = laserEarVfx.Get()) vfx->Stop(true);
    earLaserVfxIsPlaying = elementLaserVfxIsPlaying = false;
}

void LaserCollectController::OnHold(glm::vec2, bool isTouching) {
    if (!canUpdateLaser) return;
    if (isTouching) {
        // The cast comes first because it sets the kind of hit that PlayVfxHit reads and moves the
        // effects and beam to the new point before they appear.
        RayCast();
        PlayVfxHit();
        StartUpdateRayCast();
    } else {
        StopUpdateRayCast();
        StopVfxHit();
    }
}

void LaserCollectController::RayCast() {
    const GameObject* emitter = laserContainer.Get();
    const Transform& from = emitter ? emitter->GetTransform() : GetTransform();
    const glm::vec3 origin = from.Position();
    // A miss keeps the last hit point, beam, lock and kind of effect, and OnHold carries on with
    // those.
    if (!Physics::Raycast(origin, from.Forward(), hitInfo, kRayLength, Physics::kDefaultRaycastLayers)) return;
    hitPoint = hitInfo.point;
    EarElementController* element = nullptr;
    // The collider may sit on a child of the element, so the search goes up through the parents.
    // The ear's tag spares that search.
    if (hitInfo.gameObject && !hitInfo.gameObject->CompareTag(catalogs::TagCatalog::Ear))
        element = hitInfo.gameObject->GetComponentInParent<EarElementController>();
    if (element && element->ElementType() == game::EarElementType::Pimple) HitEarElement(*element);
    else HitEar();
    if (LineRenderer* beam = laser.Get()) {
        beam->SetPosition(0, origin);
        beam->SetPosition(1, hitPoint);
    }
    // Both effects are moved, though one plays at a time, so a switch starts the other in the
    // right place.
    if (ParticleSystem* vfx = laserEvaporateVfx.Get()) vfx->GetTransform().SetPosition(hitPoint);
    if (ParticleSystem* vfx = laserEarVfx.Get()) vfx->GetTransform().SetPosition(hitPoint);
}

void LaserCollectController::HitEar() {
    // Done once per stay on the ear; later casts there leave the speed alone, so one set elsewhere
    // in the meantime is not overwritten.
    if (!componentReset) {
        cashedPimple = false;
        componentReset = true;
        currentPimple = nullptr;
        if (instrumentMove) instrumentMove->SetNormalMoveSpeed();  // the lock is released
    }
    currentLaserHitVfx = LaserHitVfxType::Ear;
}

void LaserCollectController::HitEarElement(EarElementController& element) {
    // A different pimple straight behind a collected one is looked up anew,
    // so the beam never keeps burning the one already gone.
    if (!cashedPimple || currentPimple.Get() != &element) {
        CashPimpleComponent(element);
        // With zero speed InstrumentMoveBase discards pending touch movement at each step, so a
        // drag made during the lock does not jump the laser on release.
        if (instrumentMove) instrumentMove->SetZeroMoveSpeed();  // locked: no moving, no turning
    }
    currentLaserHitVfx = LaserHitVfxType::EarElement;
    element.EvaporatePimple();
}

// Clearing componentReset arms HitEar again, so that the next ear hit releases this lock.
void LaserCollectController::CashPimpleComponent(EarElementController& element) {
    cashedPimple = true;
    componentReset = false;
    currentPimple = RefTo(&element);
}

// Acts only when the kind of hit changes, so repeated casts do not restart a running effect. Going
// from ear to pimple, the first cast starts the evaporation and stops the ear effect; the next
// finds its flag set and does nothing.
void LaserCollectController::PlayVfxHit() {
    if (currentLaserHitVfx == LaserHitVfxType::EarElement && !elementLaserVfxIsPlaying) {
        elementLaserVfxIsPlaying = true;
        earLaserVfxIsPlaying = false;
        if (ParticleSystem* vfx = laserEvaporateVfx.Get()) vfx->Play(true);
        if (ParticleSystem* vfx = laserEarVfx.Get()) vfx->Stop(true);
    } else if (currentLaserHitVfx == LaserHitVfxType::Ear && !earLaserVfxIsPlaying) {
        earLaserVfxIsPlaying = true;
        elementLaserVfxIsPlaying = false;
        if (ParticleSystem* vfx = laserEarVfx.Get()) vfx->Play(true);
        if (ParticleSystem* vfx = laserEvaporateVfx.Get()) vfx->Stop(true);
    }
}

// Clearing the flag lets the next touch start the effect again, even on the same kind of target.
void LaserCollectController::StopVfxHit() {
    if (elementLaserVfxIsPlaying) {
        elementLaserVfxIsPlaying = false;
        if (ParticleSystem* vfx = laserEvaporateVfx.Get()) vfx->Stop(true);
    }
    if (earLaserVfxIsPlaying) {
        earLaserVfxIsPlaying = false;
        if (ParticleSystem* vfx = laserEarVfx.Get()) vfx->Stop(true);
    }
}

void LaserCollectController::StartUpdateRayCast() {
    if (laserIsActive) return;
    laserIsActive = true;
    ShowBeam(true);
}

// Callbacks without a touch keep arriving, so the guard limits the switch-off to the first one
// after a hold.
void LaserCollectController::StopUpdateRayCast() {
    if (!laserIsActive) return;
    laserIsActive = false;
    ShowBeam(false);
}

void LaserCollectController::ShowBeam(bool shown) {
    if (LineRenderer* beam = laser.Get()) beam->GetGameObject().SetActive(shown);
}

}  // namespace ec::game
