/*
 * Supplies the game's debug console with three option containers and carries out what their
 * buttons do. The containers live in one run-state object, which startup hands to the console's
 * registry. Number options only edit fields; the "Add" and "Set" buttons later read those fields
 * and pass them to the currency manager or publish them as an event. Completed levels flow back
 * the other way, through a listener that overwrites the level field.
 */
#include "debug/DebugOptions.h"

#include <algorithm>
#include "engine/main/Application.h"
#include "engine/core/RunState.h"
#include "framework/core/PubSubManager.h"
#include "framework/core/SaveManager.h"
#include "framework/core/events/FrameworkEvents.h"
#include "framework/services/analytics/AnalyticsUploadManager.h"
#include "framework/services/creative/CreativeManager.h"
#include "framework/services/currency/GameCurrencyManager.h"
#include "game/progression/EarLevelManager.h"
#include "platform/debugconsole/DebugConsole.h"

namespace ec::game {
namespace {
using platform::Option;
using platform::OptionInfo;

struct DebugOptionsState {
    std::shared_ptr<DebugOptions> current = std::make_shared<DebugOptions>();
    std::shared_ptr<CreativeDebugOptions> creative = std::make_shared<CreativeDebugOptions>();
    std::shared_ptr<PrivacyDebugOptions> privacy = std::make_shared<PrivacyDebugOptions>();
    // Guards the level seeding and the listener registration, not the container registration.
    bool started = false;
};
DebugOptionsState& S() { return RunState::Get<DebugOptionsState>(); }

// The field shows the level being played; a tester's number stays until the
// next level ends.
void FollowLevel(fw::LevelCompleteEvent e) {
    DebugOptions& d = *S().current;
    // Clamped before the cast: -1 would otherwise wrap to a huge unsigned number, now it gives 0.
    d.Level = static_cast<unsigned>(std::max(e.Level, 0));
    // Sent after the write, so a handler that reads the field gets the new level.
    d.BindingChanged()("Level");
}
}  // namespace

DebugOptions& DebugOptions::Current() { return *S().current; }

void DebugOptions::OnStartup() {
    auto& s = S();
    // A repeated call must not subscribe FollowLevel twice or overwrite a number the tester has
    // typed.
    if (!s.started) {
        s.started = true;
        s.current->Level = static_cast<unsigned>(std::max(EarLevelManager::UILevelIndex(), 0));
        fw::PubSubManager::RegisterListener<fw::LevelCompleteEvent>(
            fw::ParameterizedAction<fw::LevelCompleteEvent>::From<&FollowLevel>());
    }
    auto& registry = platform::DebugConsole::Options();
    registry.AddOptionContainer(S().current);
    registry.AddOptionContainer(S().creative);
    registry.AddOptionContainer(S().privacy);
}

// The lambdas capture this, so the container must outlive the options it returns.
std::vector<Option> DebugOptions::CreateOptions() {
    return {
        Option::Action(OptionInfo{"General", "Reset Game (Requires Restart)", 0}, [this] { ResetGame(); }),
        Option::Int(OptionInfo{"Money", "MoneyAmount", 1}, [this] { return MoneyAmount; }, [this](int v) { MoneyAmount = v; }),
        Option::UInt(OptionInfo{"Level", "Level", 2}, [this] { return Level; }, [this](unsigned v) { Level = v; }),
        Option::Action(OptionInfo{"Money", "Add", 5}, [this] { AddMoney(); }),
        Option::Action(OptionInfo{"Level", "Set", 6}, [this] { SetLevel(); }),
    };
}

void DebugOptions::ResetGame() {
    fw::SaveManager::DeleteAll();
    Application::Quit();
}

// Adds to the current balance: 50 with a MoneyAmount of -20 becomes 30.
void DebugOptions::AddMoney() {
    fw::GameCurrencyManager::SetCurrencyAmount(fw::GameCurrencyManager::CurrencyAmount() + static_cast<float>(MoneyAmount));
}

// Only publishes the request; the level changes where the event is handled.
void DebugOptions::SetLevel() { fw::PubSubManager::Publish(fw::LevelSetEvent{static_cast<int>(Level)}); }

// PropertyChanged handlers run before the binding ones. FollowLevel raises only the binding
// signal.
void DebugOptions::OnPropertyChanged(std::string_view propertyName) {
    if (!PropertyChanged.Empty()) PropertyChanged(*this, propertyName);
    BindingChanged()(propertyName);
}

std::vector<Option> CreativeDebugOptions::CreateOptions() {
    return {Option::Action(OptionInfo{"Screenshots", "Capture Screenshots", 10}, [] { fw::CreativeManager::CaptureScreenshots(); })};
}

// Keeps no copy of the switch: the getter asks the upload manager each time.
std::vector<Option> PrivacyDebugOptions::CreateOptions() {
    return {Option::Bool(OptionInfo{"Privacy", "Send Analytics", 20}, [] { return fw::AnalyticsUploadManager::IsUploadOn(); },
                         [](bool on) { fw::AnalyticsUploadManager::SetUploadOn(on); })};
}

}  // namespace ec::game
