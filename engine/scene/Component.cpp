/*
 * Passes a component's requests on to whoever holds the state: its owner for the transform, the
 * world for activation changes, the routine runner for routines.
 */
#include "engine/scene/Component.h"

#include "engine/core/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace ec {

Component::~Component() { GameObject::NoteEnding(); }

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) TheWorld().RefreshActivation(*owner_);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_ && owner_->ActiveInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    // The routine is tied to this component twice, by pointer, which StopAllRoutines matches, and
    // by its alive token.
    return Routines().Start(std::move(routine), this, AliveToken(), true);
}

void Component::StopRoutine(const RoutineHandle& handle) { Routines().Stop(handle); }

void Component::StopAllRoutines() { Routines().StopOwnedBy(this); }

}  // namespace ec
