/*
 * Keeps a currency balance in shared run state and passes each accepted change through one setter,
 * which scales gains, updates the session sum, saves and then notifies. Initialize feeds the saved
 * balance through that same setter, so it must run before other code changes the balance. Display
 * texts are worked out separately from any number passed in, using the suffix table loaded at
 * launch.
 */
#include "framework/services/currency/GameCurrencyManager.h"

#include <cmath>
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/scene/Resources.h"
#include "framework/core/FenworkResourcesPaths.h"
#include "framework/core/FenworkSaveKeys.h"
#include "framework/core/SaveManager.h"
#include "framework/services/currency/NumberFormat.h"

namespace ec::fw {
namespace {
void NoCurrencyChange(float, float) {}

struct CurrencyState {
    std::shared_ptr<const GameCurrencySettings> settings;
    float currencyAmount = 0.0f;
    std::string displayString;
    // Starts at 0, which would wipe out every gain, until Initialize sets it to 1.
    float currencyMultiplier = 0.0f;
    float sessionCurrencyAmount = 0.0f;
    GameCurrencyManager::GameCurrencyChangeDelegate onChange;
    CurrencyState() { onChange.Add(Callable<void(float, float)>::From<&NoCurrencyChange>()); }
};
CurrencyState& S() { return RunState::Get<CurrencyState>(); }
}  // namespace

void GameCurrencyManager::Initialize() {
    auto& s = S();
    s.settings = Resources::Load<GameCurrencySettings>(FenworkResourcesPaths::GameCurrencySettings);
    // Must come before the setter call below: with the multiplier still 0, a saved balance of 250
    // would load as a gain of 0, and 0 would be saved over it.
    s.currencyMultiplier = 1.0f;
    float saved = SaveManager::Load<float>(FenworkSaveKeys::CurrencyAmount, 0.0f);
    // NaN or infinity (a damaged save) would stick: every later sum keeps it.
    if (!std::isfinite(saved)) {
        log::Error("save: \"{}\" holds {}, which is no balance; using the default 0", FenworkSaveKeys::CurrencyAmount, saved);
        saved = 0.0f;
    }
    SetCurrencyAmount(saved);
}

float GameCurrencyManager::CurrencyAmount() { return std::trunc(S().currencyAmount); }

void GameCurrencyManager::SetCurrencyAmount(float value) {
    auto& s = S();
    // Tested before the clamp, so minus infinity is refused too and not turned into 0.
    if (!std::isfinite(value)) {
        log::Error("currency: refused the balance {}; it stays {}", value, s.currencyAmount);
        return;
    }
    if (value < 0.0f) value = 0.0f;
    float change = value - s.currencyAmount;
    // Only gains are scaled. From 100 with multiplier 2, setting 150 gives a change of 100 and a
    // balance of 200; setting 70 gives a change of -30 and a balance of 70.
    if (change > 0.0f) change *= s.currencyMultiplier;
    s.sessionCurrencyAmount += change;
    s.currencyAmount += change;
    SaveManager::Save<float>(FenworkSaveKeys::CurrencyAmount, s.currencyAmount);
    // Handlers run after the save and get the balance with its fraction, unlike CurrencyAmount().
    s.onChange(s.currencyAmount, change);
}

float GameCurrencyManager::CurrencyMultiplier() { return S().currencyMultiplier; }
void GameCurrencyManager::SetCurrencyMultiplier(float value) { S().currencyMultiplier = value; }
float GameCurrencyManager::SessionCurrencyAmount() { return S().sessionCurrencyAmount; }
void GameCurrencyManager::SetSessionCurrencyAmount(float value) { S().sessionCurrencyAmount = value; }
void GameCurrencyManager::ResetSessionCurrencyAmount() { S().sessionCurrencyAmount = 0.0f; }

std::string GameCurrencyManager::GetDisplayString(float number) {
    auto& s = S();
    // Text for numbers that reach no unit: 0.5 gives "0.5", while 0.05 and 12.3 lose their
    // decimals and give "0" and "12".
    std::string text = (number >= 0.1f && std::fabs(number) < 1.0f) ? FormatFixed(number, 1) : FormatFixed(number, 0);
    if (s.settings) {
        const auto& entries = s.settings->DisplaySettings();
        // Walks from the largest unit down and stops at the first that fits, so the entries must
        // be in ascending order. With 1000 "K" and 1000000 "M", 1500 passes over "M" and gives
        // "1.5K". Negative numbers match no unit and stay without a suffix.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            // A unit of 0 or less would divide by nothing: such an entry is skipped.
            if (it->Amount() > 0.0f && it->Amount() <= number) {
                text = FormatFixed(number / it->Amount(), 1) + it->Suffix();
                break;
            }
        }
    }
    s.displayString = text;
    return text;
}

const std::string& GameCurrencyManager::DisplayString() { return S().displayString; }
std::shared_ptr<const GameCurrencySettings> GameCurrencyManager::Settings() { return S().settings; }
GameCurrencyManager::GameCurrencyChangeDelegate& GameCurrencyManager::OnGameCurrencyChange() { return S().onChange; }

}  // namespace ec::fw
