/*
 * Finds an option by the typed name and then runs it, logs its value or assigns a new one. Press
 * looks the text up as a name before it splits off a value; parsing and range checks are left to
 * the option. The registry lives in the run's state and is the one Options() hands out.
 */
#include "platform/debugconsole/DebugConsole.h"

#include "engine/core/Log.h"
#include "engine/core/RunState.h"

namespace ec::platform {
namespace {
struct ConsoleState {
    OptionsRegistry registry;
};
ConsoleState& S() { return RunState::Get<ConsoleState>(); }

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}
}  // namespace

OptionsRegistry& DebugConsole::Options() { return S().registry; }

bool DebugConsole::Press(std::string_view text, std::string* error) {
    const OptionsRegistry& registry = Options();
    // A display name may itself hold '=': the whole text is tried first.
    if (const Option* o = registry.Find(text)) {
        if (o->IsAction()) {
            log::Info("debug console: \"{}\"", o->info.displayName);
            // A copy: the action may change the registry it lives in.
            const std::function<void()> invoke = o->invoke;
            if (invoke) invoke();
        } else {
            log::Info("debug console: {} = {}", o->info.displayName, o->ValueText());
        }
        return true;
    }
    // The first '=' splits: "A=b=c" gives the name "A" and the value "b=c". Spaces in the name are
    // kept, so "A =1" looks for "A ".
    const auto eq = text.find('=');
    if (eq == std::string_view::npos) return Fail(error, "no debug option is named \"" + std::string(text) + "\"");
    const std::string_view name = text.substr(0, eq);
    const Option* o = registry.Find(name);
    if (!o) return Fail(error, "no debug option is named \"" + std::string(name) + "\"");
    std::string why;
    if (!o->SetFromText(text.substr(eq + 1), why)) return Fail(error, why);
    log::Info("debug console: {} = {}", o->info.displayName, o->ValueText());
    return true;
}

}  // namespace ec::platform
