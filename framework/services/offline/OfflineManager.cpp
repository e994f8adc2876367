/*
 * Measures time away as the difference between a saved local time and the current one. Losing
 * focus or pausing saves the time and notifies; regaining focus or resuming loads it, works out
 * the time away, the rate and the threshold flag, and then notifies. The companion behaviour
 * reaches the manager through two actions that Initialize connects, and the results stay in shared
 * run state for the getters. Initialize also runs the first measurement, so handlers added after
 * it miss that notice but can still read the values.
 */
#include "framework/services/offline/OfflineManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/scene/Resources.h"
#include "framework/core/FenworkCore.h"
#include "framework/core/FenworkResourcesPaths.h"
#include "framework/core/FenworkSaveKeys.h"
#include "framework/core/SaveManager.h"

namespace ec::fw {
namespace {
void Nothing() {}

// Seconds from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr double kSecondsToUnixEpoch = 62135596800.0;

struct OfflineState {
    // Starts as a default object and is replaced only by a successful load, so Settings() can
    // dereference it even before Initialize or when the asset is absent.
    std::shared_ptr<const OfflineSettings> settings = std::make_shared<OfflineSettings>();
    double lastTimeOnline = 0.0;
    // CheckOfflineThreshold only raises this flag. It stays up through later, shorter absences
    // until ResetLastTimeOnline or the setter lowers it.
    bool isOfflineThresholdPassed = false;
    float offlineTimeRate = 0.0f;
    float offlineTime = 0.0f;
    OfflineManager::GoToOfflineDelegate onGoToOffline;
    OfflineManager::ReturnToOnlineDelegate onReturnToOnline;
    OfflineManager::OfflineThresholdPassedDelegate onThresholdPassed;
    std::function<double()> clock;
    OfflineState() {
        onGoToOffline.Add(Callable<void()>::From<&Nothing>());
        onReturnToOnline.Add(Callable<void()>::From<&Nothing>());
        onThresholdPassed.Add(Callable<void()>::From<&Nothing>());
    }
};
OfflineState& S() { return RunState::Get<OfflineState>(); }

// Adds the local offset to the Unix time, for example 7200 seconds at UTC+2, then shifts the
// result to the year 1 epoch. Time zone and daylight saving changes therefore move this value.
double SystemLocalSeconds() {
    const auto now = std::chrono::system_clock::now();
    const double unixSeconds = std::chrono::duration<double>(now.time_since_epoch()).count();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    return unixSeconds + static_cast<double>(local.tm_gmtoff) + kSecondsToUnixEpoch;
}
}  // namespace

void OfflineManager::Initialize() {
    auto& s = S();
    // The settings must be in place before the check at the end of this method, which reads both
    // limits.
    if (auto loaded = Resources::Load<OfflineSettings>(FenworkResourcesPaths::OfflineSettings)) s.settings = std::move(loaded);
    auto& behaviour = FenworkCore::InitializeManagerBehaviour<OfflineManagerBehaviour>();
    behaviour.goToOfflineAction = Callable<void()>::From<&OfflineManager::ProcessGoToOfflineAction>();
    behaviour.returnToOnlineAction = Callable<void()>::From<&OfflineManager::CheckOfflineThreshold>();
    CheckOfflineThreshold();
}

double OfflineManager::LocalNowSeconds() {
    const auto& clock = S().clock;
    return clock ? clock() : SystemLocalSeconds();
}

void OfflineManager::SetClock(std::function<double()> clock) { S().clock = std::move(clock); }

void OfflineManager::CheckOfflineThreshold() {
    auto& s = S();
    const double now = LocalNowSeconds();
    // With no saved time the default is now, so a first launch measures 0 seconds away.
    s.lastTimeOnline = SaveManager::Load<double>(FenworkSaveKeys::LastTimeOnline, now);
    if (!std::isfinite(s.lastTimeOnline)) {
        log::Error("save: \"{}\" holds {}, which is no time; using now", FenworkSaveKeys::LastTimeOnline, s.lastTimeOnline);
        s.lastTimeOnline = now;
    }
    // Subtract as doubles and narrow afterwards: at about 6e10 seconds neighbouring floats lie
    // 4096 seconds apart, so narrowing first would lose short absences.
    s.offlineTime = static_cast<float>(now - s.lastTimeOnline);
    if (s.offlineTime >= static_cast<float>(s.settings->MinDeltaSeconds())) s.isOfflineThresholdPassed = true;
    const float max = static_cast<float>(s.settings->MaxDeltaSeconds());
    // Without a positive maximum there is no rate to reach: 0, not 0/0.
    s.offlineTimeRate = max > 0.0f ? std::clamp(s.offlineTime, 0.0f, max) / max : 0.0f;
    // All results are stored before this call, so handlers can read them. The flag is read again
    // afterwards, so a handler that clears it here also stops the threshold notice.
    s.onReturnToOnline();
    if (s.settings->MaxDeltaSeconds() >= 1 && s.isOfflineThresholdPassed) s.onThresholdPassed();
}

void OfflineManager::ProcessGoToOfflineAction() {
    // Only the save is updated; LastTimeOnline() keeps the value from the last check until the
    // next one.
    SaveManager::Save<double>(FenworkSaveKeys::LastTimeOnline, LocalNowSeconds());
    S().onGoToOffline();
}

void OfflineManager::ResetLastTimeOnline() {
    S().isOfflineThresholdPassed = false;
    // The next check finds no saved time and measures 0, unless the app goes offline first. The
    // current time away and rate are left as they are.
    SaveManager::Delete(FenworkSaveKeys::LastTimeOnline);
}

bool OfflineManager::IsOfflineThresholdPassed() { return S().isOfflineThresholdPassed; }
void OfflineManager::SetIsOfflineThresholdPassed(bool value) { S().isOfflineThresholdPassed = value; }
float OfflineManager::OfflineTimeRate() { return S().offlineTimeRate; }
void OfflineManager::SetOfflineTimeRate(float value) { S().offlineTimeRate = value; }
float OfflineManager::OfflineTime() { return S().offlineTime; }
void OfflineManager::SetOfflineTime(float value) { S().offlineTime = value; }
double OfflineManager::LastTimeOnline() { return S().lastTimeOnline; }
const OfflineSettings& OfflineManager::Settings() { return *S().settings; }

OfflineManager::GoToOfflineDelegate& OfflineManager::OnGoToOffline() { return S().onGoToOffline; }
OfflineManager::ReturnToOnlineDelegate& OfflineManager::OnReturnToOnline() { return S().onReturnToOnline; }
OfflineManager::OfflineThresholdPassedDelegate& OfflineManager::OnOfflineThresholdPassed() { return S().onThresholdPassed; }

// The do-nothing actions let focus and pause events arrive before Initialize has connected the
// real ones.
OfflineManagerBehaviour::OfflineManagerBehaviour()
    : goToOfflineAction(Callable<void()>::From<&Nothing>()), returnToOnlineAction(Callable<void()>::From<&Nothing>()) {}

void OfflineManagerBehaviour::OnApplicationFocus(bool focused) {
    if (focused) returnToOnlineAction();
    else goToOfflineAction();
}

// The flag has the opposite sense to focus: true means leaving here, but returning in
// OnApplicationFocus.
void OfflineManagerBehaviour::OnApplicationPause(bool paused) {
    if (paused) goToOfflineAction();
    else returnToOnlineAction();
}

}  // namespace ec::fw
