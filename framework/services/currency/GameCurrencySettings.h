// The currency's display settings asset ("Game Currency System/Settings"):
// suffixes for large amounts, in ascending order of their unit `amount`
// (1000 "K", 1000000 "M", ...). An amount at or above a unit is shown divided
// by it, with one decimal, followed by the suffix.
// Idle in this game: nothing earns or spends currency (docs/architecture.md, "Idle in this game").
#pragma once
#include <string>
#include <vector>
#include "engine/scene/Fields.h"

namespace ec::fw {

class CurrencyDisplaySettings {
public:
    void Read(Fields& f) {
        f("suffix", suffix);
        f("amount", amount);
    }
    const std::string& Suffix() const { return suffix; }
    float Amount() const { return amount; }

    std::string suffix;
    float amount = 0.0f;
};

class GameCurrencySettings {
public:
    void Read(Fields& f) { f("currencyDisplaySettings", currencyDisplaySettings); }
    const std::vector<CurrencyDisplaySettings>& DisplaySettings() const { return currencyDisplaySettings; }

    std::vector<CurrencyDisplaySettings> currencyDisplaySettings;
};

}  // namespace ec::fw
