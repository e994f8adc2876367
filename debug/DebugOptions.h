// The game's page in the debug console: add currency, publish a level number
// and wipe all saved progress. One instance per run (Current), registered with
// the console by OnStartup once the first scene has loaded, together with the
// screenshot page and the analytics choice. The options, lower priority first:
//   General 0  "Reset Game (Requires Restart)"  clears the save store, quits
//   Money   1  MoneyAmount (int)                 the amount "Add" adds
//   Level   2  Level (unsigned int)              the number "Set" publishes; shows
//                                                the level being played (until typed)
//   Money   5  "Add"                             balance += MoneyAmount (multiplier applies)
//   Level   6  "Set"                             publishes LevelSetEvent{Level}
// Not here: a confirmation for the reset (there is none), the console itself.
#pragma once
#include <memory>
#include <string_view>
#include "engine/core/Multicast.h"
#include "platform/debugconsole/DebugOptionsRegistry.h"

namespace ec::game {

class DebugOptions : public platform::OptionContainer {
public:
    using PropertyChangedHandler = Multicast<DebugOptions& /*sender*/, std::string_view /*propertyName*/>;

    static DebugOptions& Current();
    // Adds Current (and the screenshot page) to the console once per run.
    static void OnStartup();

    std::vector<platform::Option> CreateOptions() override;

    // Clears the whole store without waiting, then asks the app to quit.
    void ResetGame();
    void AddMoney();
    void SetLevel();

    int MoneyAmount = 0;
    // The level being played from OnStartup on, and again after each level
    // end; a typed number stays until then.
    unsigned int Level = 0;

    // Raised by OnPropertyChanged (when it has listeners), together with the
    // console's binding notice. Setting the two values raises nothing.
    PropertyChangedHandler PropertyChanged;
    void OnPropertyChanged(std::string_view propertyName);
};

// Store screenshots from the console: "Capture Screenshots" renders the
// current frame at every preset's resolution (see CreativeManager).
class CreativeDebugOptions : public platform::OptionContainer {
public:
    std::vector<platform::Option> CreateOptions() override;
};

// The player's choice to send analytics to the studio (saved; with an
// endpoint configured): "Send Analytics" off stops uploading at once and
// empties the queue (see docs/analytics.md).
class PrivacyDebugOptions : public platform::OptionContainer {
public:
    std::vector<platform::Option> CreateOptions() override;
};

}  // namespace ec::game
