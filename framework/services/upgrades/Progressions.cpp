/*
 * Computes prices and values from a level and builds the right kind of progression from data.
 * MakeProgression picks the class, whose Read then loads the shared base value before its own
 * growth field.
 */
#include "framework/services/upgrades/Progressions.h"

#include <cmath>
#include "framework/services/currency/NumberFormat.h"

namespace ec::fw {

float ArithmeticProgression::Evaluate(int termIndex) const {
    // With baseValue 10 and difference 5, index 0 gives 10 and index 3 gives 25.
    return baseValue + difference * static_cast<float>(termIndex);
}

std::string ArithmeticProgression::ProgressString() const { return FormatGeneral(difference); }

void ArithmeticProgression::Read(Fields& f) {
    SimpleProgression::Read(f);
    f("difference", difference);
}

float GeometricProgression::Evaluate(int termIndex) const {
    // With baseValue 100 and ratio 1.5, index 2 gives 225; the default ratio of 1 keeps the value
    // constant.
    return baseValue * std::pow(ratio, static_cast<float>(termIndex));
}

std::string GeometricProgression::ProgressString() const { return FormatUpTo((ratio - 1.0f) * 100.0f, 2) + "%"; }

void GeometricProgression::Read(Fields& f) {
    SimpleProgression::Read(f);
    f("ratio", ratio);
}

std::shared_ptr<BaseProgression> MakeProgression(Fields& f) {
    std::string type;
    f("type", type);
    std::shared_ptr<BaseProgression> p;
    if (type == "ArithmeticProgression") p = std::make_shared<ArithmeticProgression>();
    else if (type == "GeometricProgression") p = std::make_shared<GeometricProgression>();
    else f.Fail("type", "should be ArithmeticProgression or GeometricProgression, not \"" + type + "\"");
    // After an unknown type p is still null, so this line relies on Fail not returning.
    p->Read(f);
    return p;
}

}  // namespace ec::fw
