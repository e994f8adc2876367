/*
 * Forwards each component update to a list of callbacks, which the constructor starts off with one
 * that does nothing.
 */
#include "framework/input/InputManagerBehaviour.h"

namespace ec::fw {
namespace {
void Nothing() {}
}  // namespace

InputManagerBehaviour::InputManagerBehaviour() { onUpdate.Add(Callable<void()>::From<&Nothing>()); }

void InputManagerBehaviour::RegisterInputManager(Callable<void()> action) { onUpdate.Add(action); }

void InputManagerBehaviour::Update() { onUpdate(); }

}  // namespace ec::fw
