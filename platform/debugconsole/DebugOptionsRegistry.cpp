/*
 * Holds debug options from several containers and reads, prints and sets their values. Values pass
 * through double-based get and set functions, which the factory methods wrap around the typed
 * ones, so one path serves all value kinds. Typed text goes through SetFromText, which rejects
 * what does not fit, and then SetClamped, which can also be called directly. Lookups and
 * categories are both built from the sorted list, so they agree on order.
 */
#include "platform/debugconsole/DebugOptionsRegistry.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <fmt/format.h>

namespace ec::platform {
namespace {
// Limits for the conversion back from double: casting a value outside the target type's range is
// undefined in C++, so 3e9 for an Int has to become 2147483647 first.
double KindMin(OptionKind k) {
    switch (k) {
        case OptionKind::Int: return static_cast<double>(INT_MIN);
        case OptionKind::UInt: return 0.0;
        case OptionKind::Bool: return 0.0;
        default: return -HUGE_VAL;
    }
}
double KindMax(OptionKind k) {
    switch (k) {
        case OptionKind::Int: return static_cast<double>(INT_MAX);
        case OptionKind::UInt: return static_cast<double>(UINT_MAX);
        case OptionKind::Bool: return 1.0;
        default: return HUGE_VAL;
    }
}
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
}  // namespace

Option Option::Action(OptionInfo info, std::function<void()> invoke) {
    Option o;
    o.info = std::move(info);
    o.kind = OptionKind::Action;
    o.invoke = std::move(invoke);
    return o;
}

// A double holds each 32-bit int exactly, so the round trip loses nothing. The setter casts
// without a check and relies on SetClamped for the range.
Option Option::Int(OptionInfo info, std::function<int()> get, std::function<void(int)> set) {
    Option o;
    o.info = std::move(info);
    o.kind = OptionKind::Int;
    o.get = [get = std::move(get)] { return static_cast<double>(get()); };
    o.set = [set = std::move(set)](double v) { set(static_cast<int>(v)); };
    return o;
}

Option Option::UInt(OptionInfo info, std::function<unsigned()> get, std::function<void(unsigned)> set) {
    Option o;
    o.info = std::move(info);
    o.kind = OptionKind::UInt;
    o.get = [get = std::move(get)] { return static_cast<double>(get()); };
    o.set = [set = std::move(set)](double v) { set(static_cast<unsigned>(v)); };
    return o;
}

Option Option::Double(OptionInfo info, std::function<double()> get, std::function<void(double)> set) {
    Option o;
    o.info = std::move(info);
    o.kind = OptionKind::Double;
    o.get = std::move(get);
    o.set = std::move(set);
    return o;
}

Option Option::Bool(OptionInfo info, std::function<bool()> get, std::function<void(bool)> set) {
    Option o;
    o.info = std::move(info);
    o.kind = OptionKind::Bool;
    o.get = [get = std::move(get)] { return get() ? 1.0 : 0.0; };
    o.set = [set = std::move(set)](double v) { set(v != 0.0); };
    return o;
}

std::string Option::ValueText() const {
    if (IsAction() || !get) return {};
    const double v = get();
    switch (kind) {
        case OptionKind::Bool: return v != 0.0 ? "true" : "false";
        case OptionKind::Double: return fmt::format("{}", v);
        default: return fmt::format("{}", static_cast<long long>(v));
    }
}

// NaN is dropped because it compares false with both bounds, so clamping would let it through.
void Option::SetClamped(double value) const {
    if (IsAction() || !set || std::isnan(value)) return;
    double lo = KindMin(kind), hi = KindMax(kind);
    if (info.min) lo = std::max(lo, *info.min);
    // std::clamp requires ordered bounds, so if min is above max, min wins: a min of 10 with a max
    // of 5 stores 10.
    if (info.max) hi = std::min(hi, *info.max);
    if (kind == OptionKind::Int || kind == OptionKind::UInt) value = std::trunc(value);
    set(std::clamp(value, lo, std::max(lo, hi)));
}

// Unlike SetClamped, this refuses a number outside the range and stores nothing: with a range of 0
// to 10, "15" fails here, while SetClamped(15) stores 10.
bool Option::SetFromText(std::string_view text, std::string& error) const {
    text = Trim(text);
    if (IsAction()) {
        error = "\"" + info.displayName + "\" is an action and takes no value";
        return false;
    }
    if (kind == OptionKind::Bool) {
        if (text == "true" || text == "1" || text == "on") SetClamped(1.0);
        else if (text == "false" || text == "0" || text == "off") SetClamped(0.0);
        else {
            error = "\"" + info.displayName + "\" takes true or false, not \"" + std::string(text) + "\"";
            return false;
        }
        return true;
    }
    double v = 0.0;
    bool ok = false;
    if (kind == OptionKind::Double) {
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // The whole text must be consumed, so "5x" fails. from_chars also accepts "inf" and "nan",
        // which isfinite turns away.
        ok = ec == std::errc() && p == text.data() + text.size() && std::isfinite(v);
    } else {
        // Read as a signed type for both whole-number kinds, so "-1" for a UInt parses and then
        // fails the range check below. "1.5" stops at the point and fails.
        long long i = 0;
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
        ok = ec == std::errc() && p == text.data() + text.size();
        v = static_cast<double>(i);
    }
    if (ok) {
        double lo = KindMin(kind), hi = KindMax(kind);
        if (info.min) lo = std::max(lo, *info.min);
        if (info.max) hi = std::min(hi, *info.max);
        ok = v >= lo && v <= hi;
    }
    if (!ok) {
        const char* what = kind == OptionKind::Double ? "a number" : kind == OptionKind::UInt ? "a whole number from 0" : "a whole number";
        error = fmt::format("\"{}\" takes {}{}, not \"{}\"", info.displayName, what,
                            info.min || info.max ? fmt::format(" in {}..{}", info.min.value_or(KindMin(kind)), info.max.value_or(KindMax(kind))) : "",
                            text);
        return false;
    }
    SetClamped(v);
    return true;
}

void OptionsRegistry::AddOptionContainer(std::shared_ptr<OptionContainer> container) {
    if (!container || Contains(*container)) return;
    Entry e{container, container->CreateOptions()};
    entries_.push_back(std::move(e));
}

void OptionsRegistry::RemoveOptionContainer(const OptionContainer& container) {
    // Matches by address, not content. The container's options go with it, so pointers to them
    // from Ordered() or Find() are no longer valid.
    std::erase_if(entries_, [&](const Entry& e) { return e.container.get() == &container; });
}

bool OptionsRegistry::Contains(const OptionContainer& container) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.container.get() == &container; });
}

std::vector<const Option*> OptionsRegistry::Ordered() const {
    std::vector<const Option*> out;
    for (const auto& e : entries_)
        for (const auto& o : e.options) out.push_back(&o);
    // Stable, so priorities 5, 0, 5 give the 0 first and then the two fives in registration order.
    std::stable_sort(out.begin(), out.end(), [](const Option* a, const Option* b) { return a->info.sortPriority < b->info.sortPriority; });
    return out;
}

std::vector<std::string> OptionsRegistry::Categories() const {
    std::vector<std::string> out;
    // A category takes the place of its first option: with A at 0 and 9 and B at 5, the result is
    // A, B.
    for (const Option* o : Ordered())
        if (std::find(out.begin(), out.end(), o->info.category) == out.end()) out.push_back(o->info.category);
    return out;
}

// Names need not be unique: the match is exact, and among equals the lowest priority number wins.
const Option* OptionsRegistry::Find(std::string_view displayName) const {
    for (const Option* o : Ordered())
        if (o->info.displayName == displayName) return o;
    return nullptr;
}

}  // namespace ec::platform
