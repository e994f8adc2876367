// Growth of upgrade prices and values with the level: sequences evaluated at
// a term index (the upgrade's level, from 0, so level 0 gives the base value).
// In data a progression is an object with a "type":
//   {"type": "ArithmeticProgression", "baseValue": 10, "difference": 5}
//   {"type": "GeometricProgression", "baseValue": 100, "ratio": 1.5}
// Idle in this game: only the idle upgrades use it (docs/architecture.md, "Idle in this game").
#pragma once
#include <memory>
#include <string>
#include "engine/scene/Fields.h"

namespace ec::fw {

class BaseProgression {
public:
    virtual ~BaseProgression() = default;
    virtual float Evaluate(int termIndex) const = 0;
    // The growth per level as text: "5" (arithmetic), "15%" (geometric).
    virtual std::string ProgressString() const = 0;
    virtual void Read(Fields& f) = 0;
};

class SimpleProgression : public BaseProgression {
public:
    float BaseValue() const { return baseValue; }
    void Read(Fields& f) override { f("baseValue", baseValue); }

protected:
    float baseValue = 0.0f;
};

// baseValue + difference * n
class ArithmeticProgression : public SimpleProgression {
public:
    float Evaluate(int termIndex) const override;
    std::string ProgressString() const override;
    void Read(Fields& f) override;

    float difference = 0.0f;
};

// baseValue * ratio^n (single precision)
class GeometricProgression : public SimpleProgression {
public:
    float Evaluate(int termIndex) const override;
    std::string ProgressString() const override;
    void Read(Fields& f) override;

    float ratio = 1.0f;
};

// Makes the progression named by the object's "type" and reads it.
std::shared_ptr<BaseProgression> MakeProgression(Fields& f);

}  // namespace ec::fw
