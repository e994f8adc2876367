/*
 * Runs one endless routine per component that passes touch movement to a shared delegate. Awake
 * closes the gate and subscribes to the fade event, Start launches the routine, and a completed
 * fade out opens the gate.
 */
#include "framework/input/InputUpdateManager.h"

#include "engine/core/RunState.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/flow/FadeGameManager.h"
#include "framework/input/InputManager.h"

namespace ec::fw {
namespace {
// Kept in the run state, not in the component, so the subscriber list does not belong to one
// instance.
struct TouchState {
    InputUpdateManager::TouchDelegate onTouch;
};
Callable<void(FadeType)> FadeHandler(InputUpdateManager* self) {
    return Callable<void(FadeType)>::Bind<&InputUpdateManager::OnFadeComplete>(self);
}
}  // namespace

EC_REGISTER_COMPONENT(InputUpdateManager);

InputUpdateManager::TouchDelegate& InputUpdateManager::OnTouch() { return RunState::Get<TouchState>().onTouch; }

void InputUpdateManager::Awake() { InitData(); }

void InputUpdateManager::InitData() {
    FadeGameManager::OnFadeComplete().Add(FadeHandler(this));
    isTouching = false;
    canUpdate = false;
}

void InputUpdateManager::Start() { StartRoutine(UpdateInput()); }

void InputUpdateManager::OnDestroy() { FadeGameManager::OnFadeComplete().Remove(FadeHandler(this)); }

void InputUpdateManager::OnFadeComplete(FadeType fadeType) {
    // Other fades are ignored, and none closes the gate again.
    if (fadeType == FadeType::FadeOut) canUpdate = true;
}

Routine InputUpdateManager::UpdateInput() {
    for (;;) {
        if (!canUpdate) co_await WaitUntil{[this] { return canUpdate; }};
        isTouching = InputManager::IsTouching();
        TouchDelegate& onTouch = OnTouch();
        if (!onTouch.Empty()) {
            if (isTouching) onTouch(InputManager::GetAxesDelta(), true);
            else onTouch(glm::vec2(0.0f), false);
        }
        // Gives control back until the next frame; without it the loop would never end.
        co_await NextFrame{};
    }
}

}  // namespace ec::fw
