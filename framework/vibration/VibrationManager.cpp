/*
 * Keeps the haptics switch and its change handlers in the run's state. Initialize fills the switch
 * from the save, SetCanVibrate changes it, and Vibrate reads it before each pattern.
 */
#include "framework/vibration/VibrationManager.h"

#include "engine/core/RunState.h"
#include "framework/core/FenworkSaveKeys.h"
#include "framework/core/SaveManager.h"
#include "platform/haptics/Haptics.h"

namespace ec::fw {
namespace {

void Nothing() {}

struct VibrationState {
    bool canVibrate = true;
    VibrationManager::VibrationStateChangeDelegate onVibrationStateChange;
    VibrationState() { onVibrationStateChange.Add(Callable<void()>::From<&Nothing>()); }
};
VibrationState& S() { return RunState::Get<VibrationState>(); }

}  // namespace

// Writes the field directly, so loading neither notifies the handlers nor saves again.
void VibrationManager::Initialize() { S().canVibrate = SaveManager::Load<bool>(FenworkSaveKeys::IsVibrationOn, true); }

bool VibrationManager::CanVibrate() { return S().canVibrate; }

void VibrationManager::SetCanVibrate(bool value) {
    VibrationState& s = S();
    s.canVibrate = value;
    // The field is already set, so a handler that asks CanVibrate sees the new value; saving comes
    // after the handlers have run.
    s.onVibrationStateChange();
    SaveManager::Save<bool>(FenworkSaveKeys::IsVibrationOn, s.canVibrate);
}

void VibrationManager::Vibrate(HapticPattern hapticType) {
    if (!S().canVibrate) return;
    platform::Haptics::Play(static_cast<int>(hapticType), NameOf(hapticType),
                            platform::HapticOptions{.fallbackToPlainVibration = false, .alsoRumble = false, .controllerId = -1});
}

// Does not consult the switch, unlike Vibrate.
void VibrationManager::AndroidManifestTrigger() { platform::Haptics::Vibrate(); }

VibrationManager::VibrationStateChangeDelegate& VibrationManager::OnVibrationStateChange() {
    return S().onVibrationStateChange;
}

}  // namespace ec::fw
