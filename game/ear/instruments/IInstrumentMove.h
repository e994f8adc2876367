// What the activation and the collection components may ask of an
// instrument's movement component: start and stop the steering, reset the
// pose, pick a speed, switch turning on and off, read the last touch movement.
// InstrumentMoveBase implements it; nothing else does.
#pragma once

namespace ec::game {

class IInstrumentMove {
public:
    virtual ~IInstrumentMove() = default;

    // The movement routine keeps running while true.
    virtual bool CanUpdate() const = 0;
    virtual void SetCanUpdate(bool value) = 0;
    // Horizontal touch turns the instrument while true.
    virtual bool CanUpdateRotation() const = 0;
    virtual void SetCanUpdateRotation(bool value) = 0;
    // Depth per touch unit now: the normal, slow or zero speed set below.
    virtual float CurrentMoveSpeed() const = 0;
    // Touch movement of the last frame, in ten-thousandths of the screen.
    virtual float XValueTouch() const = 0;
    virtual void SetXValueTouch(float value) = 0;
    virtual float YValueTouch() const = 0;
    virtual void SetYValueTouch(float value) = 0;

    virtual void StartUpdateMovement() = 0;
    virtual void StopUpdateMovement() = 0;
    // Back to the start pose (entry depth, captured model rotation) and speeds.
    virtual void ResetData() = 0;

    virtual void SetNormalMoveSpeed() = 0;
    // Crawl (hook on wax); turning keeps its speed.
    virtual void SetSlowMoveSpeed() = 0;
    // Neither move nor turn (tweezers on hair, laser on a pimple).
    virtual void SetZeroMoveSpeed() = 0;
};

}  // namespace ec::game
