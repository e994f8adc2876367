// The player's soft currency: one saved balance ("TMP_CA", float), a
// multiplier applied to every gain, the sum of the changes since the last
// reset, a change notification, and the display text of amounts (with the
// suffixes of the settings asset). The balance reads truncated toward zero;
// the stored value keeps its fraction. Not here: what earns or spends it.
// Idle in this game: nothing earns or spends currency (the debug console can add some)
// (docs/architecture.md, "Idle in this game").
#pragma once
#include <memory>
#include <string>
#include "engine/core/Multicast.h"
#include "framework/services/currency/GameCurrencySettings.h"

namespace ec::fw {

class GameCurrencyManager {
public:
    using GameCurrencyChangeDelegate = Multicast<float /*amount*/, float /*deltaAmount*/>;

    // Launch initializer (depends on PubSubManager): settings, multiplier 1,
    // then the saved balance through the setter (it counts as a gain from 0).
    static void Initialize();

    // The balance truncated toward zero.
    static float CurrencyAmount();
    // Negative values become 0; a gain is multiplied by the multiplier; the
    // change is added to the session sum and the balance, saved and notified
    // (also a change of 0).
    static void SetCurrencyAmount(float value);
    static float CurrencyMultiplier();
    static void SetCurrencyMultiplier(float value);
    static float SessionCurrencyAmount();
    static void SetSessionCurrencyAmount(float value);
    static void ResetSessionCurrencyAmount();

    // "0.5", "999", "1.5K": see docs/services.md. Also kept as DisplayString().
    static std::string GetDisplayString(float number);
    static const std::string& DisplayString();
    static std::shared_ptr<const GameCurrencySettings> Settings();

    // Starts with a do-nothing handler; handlers run in the order added.
    static GameCurrencyChangeDelegate& OnGameCurrencyChange();
};

}  // namespace ec::fw
