#include "game/presentation/VibrationController.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "framework/vibration/VibrationManager.h"
#include "platform/haptics/Haptics.h"

namespace ec::game {

EC_REGISTER_COMPONENT(VibrationController);

using fw::VibrationManager;

namespace {
Callable<void()> OnStateChange(VibrationController* v) {
    return Callable<void()>::Bind<&VibrationController::HandleVibrationStateChange>(v);
}
Callable<void()> OnToggle(VibrationController* v) {
    return Callable<void()>::Bind<&VibrationController::OnToggleVibrationButtonClick>(v);
}
}  // namespace

void VibrationController::Read(Fields& f) {
    f("turnedOffVibrationIcons", turnedOffVibrationIcons);
    f("vibrationButton", vibrationButton);
}

void VibrationController::InitData() {
    // A browser without vibration has nothing to switch.
    if (Button* b = vibrationButton.Get(); b && !platform::Haptics::CanVibrate()) b->GetGameObject().SetActive(false);
    VibrationManager::OnVibrationStateChange().Add(OnStateChange(this));
    if (Button* b = vibrationButton.Get()) b->OnClick().Add(OnToggle(this));
    HandleVibrationStateChange();
}

void VibrationController::OnDestroy() {
    VibrationManager::OnVibrationStateChange().Remove(OnStateChange(this));
    if (Button* b = vibrationButton.Get()) b->OnClick().Remove(OnToggle(this));
}

void VibrationController::HandleVibrationStateChange() {
    const bool off = !VibrationManager::CanVibrate();
    for (auto& icon : turnedOffVibrationIcons)
        if (GameObject* o = icon.Get()) o->SetActive(off);
}

void VibrationController::OnToggleVibrationButtonClick() { VibrationManager::SetCanVibrate(!VibrationManager::CanVibrate()); }

}  // namespace ec::game
