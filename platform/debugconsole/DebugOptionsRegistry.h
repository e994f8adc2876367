// The debug console's registry of option containers. A container lists its
// options: actions (a button) and editable values (int, unsigned int, double,
// bool), each with a category, a display name, a sort priority and, for
// numbers, an increment and an optional range. The console shows them grouped
// by category and ordered by priority (lower first; equal priorities keep
// registration order); a category appears where its first option does.
// Both the window's panel and the command line (DebugConsole::Press) work on
// this registry. Not here: drawing (DebugConsolePanel) or what options do.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/Multicast.h"

namespace ec::platform {

enum class OptionKind { Action, Int, UInt, Double, Bool };

struct OptionInfo {
    std::string category;
    std::string displayName;
    int sortPriority = 0;
    double increment = 1.0;
    std::optional<double> min;
    std::optional<double> max;
};

struct Option {
    OptionInfo info;
    OptionKind kind = OptionKind::Action;
    std::function<void()> invoke;       // Action
    std::function<double()> get;        // values (bool: 0 or 1)
    std::function<void(double)> set;

    bool IsAction() const { return kind == OptionKind::Action; }
    // "12", "0.5", "true"; empty for actions.
    std::string ValueText() const;
    // Parses and stores a value typed as text; the range is enforced. False
    // (with `error`) for text that is no value of the option's kind.
    bool SetFromText(std::string_view text, std::string& error) const;
    // Stores a number, clamped to the range and to the kind's limits.
    void SetClamped(double value) const;

    static Option Action(OptionInfo info, std::function<void()> invoke);
    static Option Int(OptionInfo info, std::function<int()> get, std::function<void(int)> set);
    static Option UInt(OptionInfo info, std::function<unsigned()> get, std::function<void(unsigned)> set);
    static Option Double(OptionInfo info, std::function<double()> get, std::function<void(double)> set);
    static Option Bool(OptionInfo info, std::function<bool()> get, std::function<void(bool)> set);
};

class OptionContainer {
public:
    virtual ~OptionContainer() = default;
    // The options; called once, when the container is added.
    virtual std::vector<Option> CreateOptions() = 0;
    // The data-binding notice: a value changed outside the console.
    Multicast<std::string_view>& BindingChanged() { return bindingChanged_; }

private:
    Multicast<std::string_view> bindingChanged_;
};

class OptionsRegistry {
public:
    // A container added twice is kept once.
    void AddOptionContainer(std::shared_ptr<OptionContainer> container);
    void RemoveOptionContainer(const OptionContainer& container);
    bool Contains(const OptionContainer& container) const;

    // Every option in display order.
    std::vector<const Option*> Ordered() const;
    // Categories in display order.
    std::vector<std::string> Categories() const;
    // By display name (the first in display order); null when none.
    const Option* Find(std::string_view displayName) const;
    std::size_t ContainerCount() const { return entries_.size(); }

private:
    struct Entry {
        std::shared_ptr<OptionContainer> container;
        std::vector<Option> options;
    };
    std::vector<Entry> entries_;
};

}  // namespace ec::platform
