// Number texts in the framework's display formats, culture-invariant (a
// point for decimals, no group separators). A float is first taken to its 7
// significant digits, then rounded half away from zero to the wanted
// decimals, the way the custom formats "0", "0.0" and "0.##" behave:
//   FormatFixed(0.25f, 1) == "0.3", FormatFixed(2.5f, 0) == "3",
//   FormatUpTo(14.999998f, 2) == "15", FormatGeneral(2.5f) == "2.5".
// A value that rounds to zero is written without a minus sign.
// Idle in this game: only the idle currency uses it (docs/architecture.md, "Idle in this game").
#pragma once
#include <string>

namespace ec::fw {

// Exactly `decimals` digits after the point ("0" for 0, "0.0" for 1).
std::string FormatFixed(float value, int decimals);
// Up to `maxDecimals` digits after the point, trailing zeros dropped ("0.##").
std::string FormatUpTo(float value, int maxDecimals);
// The shortest text that reads back as the same float ("2.5", "0.1"); large
// and tiny values are written as plain digits, never with an exponent.
std::string FormatGeneral(float value);

}  // namespace ec::fw
