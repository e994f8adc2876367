#include "framework/services/currency/NumberFormat.h"

#include <cmath>
#include <string>
#include <fmt/format.h>

namespace ec::fw {
namespace {

constexpr int kFloatDigits = 7;

// The value as a digit string and the position of the decimal point in it:
// value = 0.<digits> * 10^point. Rounded to 7 significant digits first.
struct Decimal {
    bool negative = false;
    std::string digits;  // no leading zeros; empty for zero
    int point = 0;
};

Decimal ToDecimal(float value) {
    Decimal d;
    if (value == 0.0f || !std::isfinite(value)) return d;
    d.negative = value < 0.0f;
    // "d.dddddde±x" with 7 significant digits, correctly rounded.
    const std::string e = fmt::format("{:.{}e}", std::fabs(static_cast<double>(value)), kFloatDigits - 1);
    const auto epos = e.find('e');
    for (std::size_t i = 0; i < epos; ++i)
        if (e[i] != '.') d.digits.push_back(e[i]);
    d.point = std::stoi(e.substr(epos + 1)) + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Rounds half away from zero to `decimals` digits after the point; returns
// the integer part and the fraction digits (exactly `decimals` of them).
void Round(const Decimal& d, int decimals, std::string& whole, std::string& fraction) {
    // All digits up to the cut, with zeros where the digit string is shorter.
    const int keep = d.point + decimals;  // digits kept, counted from the first digit
    std::string kept;
    bool up = false;
    if (keep > 0) {
        for (int i = 0; i < keep; ++i) kept.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0');
        up = keep < static_cast<int>(d.digits.size()) && d.digits[static_cast<std::size_t>(keep)] >= '5';
    } else {
        up = keep == 0 && !d.digits.empty() && d.digits[0] >= '5';
    }
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') kept[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) kept[static_cast<std::size_t>(i)]++;
        else kept.insert(kept.begin(), '1');
    }
    // `kept` now holds the number times 10^decimals, as an integer.
    const int total = static_cast<int>(kept.size());
    if (total <= decimals) kept.insert(kept.begin(), static_cast<std::size_t>(decimals - total + 1), '0');
    whole = kept.substr(0, kept.size() - static_cast<std::size_t>(decimals));
    fraction = kept.substr(kept.size() - static_cast<std::size_t>(decimals));
    const auto nz = whole.find_first_not_of('0');
    whole = nz == std::string::npos ? "0" : whole.substr(nz);
}

std::string Compose(bool negative, const std::string& whole, const std::string& fraction) {
    const bool zero = whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
    std::string out = (negative && !zero) ? "-" : "";
    out += whole;
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

}  // namespace

std::string FormatFixed(float value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    std::string whole, fraction;
    const Decimal d = ToDecimal(value);
    Round(d, decimals, whole, fraction);
    return Compose(d.negative, whole, fraction);
}

std::string FormatUpTo(float value, int maxDecimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    std::string whole, fraction;
    const Decimal d = ToDecimal(value);
    Round(d, maxDecimals, whole, fraction);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return Compose(d.negative, whole, fraction);
}

std::string FormatGeneral(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Shortest round-trip digits, then written out without an exponent.
    const std::string shortest = fmt::format("{}", value);
    const auto epos = shortest.find_first_of("eE");
    if (epos == std::string::npos) return shortest == "-0" ? "0" : shortest;
    // Rebuild plain digits from mantissa and exponent.
    std::string mantissa = shortest.substr(0, epos);
    const int exponent = std::stoi(shortest.substr(epos + 1));
    const bool negative = !mantissa.empty() && mantissa[0] == '-';
    if (negative) mantissa.erase(0, 1);
    const auto dot = mantissa.find('.');
    const std::string digits = dot == std::string::npos ? mantissa : mantissa.substr(0, dot) + mantissa.substr(dot + 1);
    const int point = (dot == std::string::npos ? static_cast<int>(mantissa.size()) : static_cast<int>(dot)) + exponent;
    std::string out;
    if (point <= 0) out = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    else if (point >= static_cast<int>(digits.size())) out = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    else out = digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
    return negative ? "-" + out : out;
}

}  // namespace ec::fw
