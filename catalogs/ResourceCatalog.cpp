/*
 * Builds the catalog's groups and entries on demand, one static record per folder, reached through
 * Once. The accessors return references into these records, so an entry keeps the same address,
 * and with it the same identity, for as long as the process runs. Asking for the root builds the
 * whole tree, because its initializer calls the Group() of its subfolders and Creative System's
 * does the same for its own; asking for a leaf builds that folder alone. No asset is read while
 * the records are built: that waits for Load() on an entry.
 */
#include "catalogs/ResourceCatalog.h"

namespace ec::catalogs {
namespace {

// One record per group: its entries and the group itself, made together on
// the group's first use.
template <class T> struct SingleSettings {
    // Must stay above group: members are built in declaration order, and group's initializer turns
    // the address of this entry into a base pointer, which needs the entry's construction to have
    // begun.
    ResourceEntry<T> settings;
    ResourceGroup group;
    // The path is joined from both arguments, while the group takes the folder alone: "Ranking
    // System" with "Default Rank" gives the path "Ranking System/Default Rank" in a group named
    // "Ranking System".
    SingleSettings(const char* folder, const char* name = "Settings")
        : settings(name, std::string(folder) + "/" + name), group(folder, {&settings}, {}) {}
};

// The group points at its sibling members, so the record has to stay where it was built. Entries
// cannot be copied, which makes the whole record uncopyable too.
struct UiGroup {
    TemplateEntry upgradeButton{"Upgrade Button", "UI/Upgrade Button"};
    TemplateEntry uiTemplate{"UI Template", "UI/UI Template"};
    TemplateEntry upgradeValue{"Upgrade Value", "UI/Upgrade Value"};
    ResourceGroup group{"UI", {&upgradeButton, &uiTemplate, &upgradeValue}, {}};
};

struct ScreenshotsGroup {
    ResourceEntry<fw::ScreenshotSettings> iPhoneX{"iPhone X", "Creative System/Screenshots Settings/iPhone X"};
    ResourceEntry<fw::ScreenshotSettings> iPhone{"iPhone", "Creative System/Screenshots Settings/iPhone"};
    ResourceEntry<fw::ScreenshotSettings> iPad{"iPad", "Creative System/Screenshots Settings/iPad"};
    // The group's name is the last folder only, while the entry paths above carry the full route
    // from the resource root. The order of this list is the order callers see.
    ResourceGroup group{"Screenshots Settings", {&iPhoneX, &iPhone, &iPad}, {}};
};

// The type is the key: each T has its own static, built on the first call, and concurrent first
// calls wait for that one construction. Two folders that shared a record type would share one
// record, so each folder has its own type. A record's constructor must not reach its own record
// again through Once, so the nesting of groups has to stay free of cycles.
template <class T> T& Once() {
    static T data;
    return data;
}

// These types bind a settings class to a folder. With no second argument the entry is called
// "Settings", here at "Social System/Settings".
struct SocialData : SingleSettings<fw::SocialSettings> { SocialData() : SingleSettings("Social System") {} };
struct RankingData : SingleSettings<fw::RankSettings> { RankingData() : SingleSettings("Ranking System", "Default Rank") {} };
struct FadeData : SingleSettings<fw::GameFadeSettings> { FadeData() : SingleSettings("Game Fade System") {} };
struct CurrencyData : SingleSettings<fw::GameCurrencySettings> { CurrencyData() : SingleSettings("Game Currency System") {} };
struct OfflineData : SingleSettings<fw::OfflineSettings> { OfflineData() : SingleSettings("Offline System") {} };
struct AdvertisingData : SingleSettings<fw::AdvertisingSettings> { AdvertisingData() : SingleSettings("Advertising System") {} };
struct PoolingData : SingleSettings<fw::PoolingSettings> { PoolingData() : SingleSettings("Pooling System") {} };
struct StoreReviewData : SingleSettings<fw::StoreReviewSettings> { StoreReviewData() : SingleSettings("Store Review System") {} };

// This folder has no entries of its own. Its initializer calls the child's Group(), so the
// screenshots record is finished first and, as statics are destroyed in reverse, outlives this
// one.
struct CreativeData {
    ResourceGroup group{"Creative System", {}, {&ResourceCatalog::Creative_System::Screenshots_Settings::Group()}};
};

// The root has an empty name, and its entry's path has no folder in front.
struct RootData {
    ResourceEntry<game::InstrumentEarElementTargetsData> targets{"InstrumentEarElementTargetsData",
                                                                 "InstrumentEarElementTargetsData"};
    // The order here fixes the recursive list: the root's own entry is at 0, Social System's at 1,
    // UI's three at 2 to 4, and so on to 15 entries in all, three of them from the folder inside
    // Creative System.
    ResourceGroup group{"",
                        {&targets},
                        {
                            &ResourceCatalog::Social_System::Group(),
                            &ResourceCatalog::UI::Group(),
                            &ResourceCatalog::Ranking_System::Group(),
                            &ResourceCatalog::Game_Fade_System::Group(),
                            &ResourceCatalog::Game_Currency_System::Group(),
                            &ResourceCatalog::Creative_System::Group(),
                            &ResourceCatalog::Offline_System::Group(),
                            &ResourceCatalog::Advertising_System::Group(),
                            &ResourceCatalog::Pooling_System::Group(),
                            &ResourceCatalog::Store_Review_System::Group(),
                        }};
};

}  // namespace

using RC = ResourceCatalog;

ResourceGroup& RC::Group() { return Once<RootData>().group; }
// Shares its record with the root group, so even this single entry brings the whole tree into
// being on first use.
ResourceEntry<game::InstrumentEarElementTargetsData>& RC::InstrumentEarElementTargetsData() { return Once<RootData>().targets; }

ResourceGroup& RC::Social_System::Group() { return Once<SocialData>().group; }
ResourceEntry<fw::SocialSettings>& RC::Social_System::Settings() { return Once<SocialData>().settings; }

ResourceGroup& RC::UI::Group() { return Once<UiGroup>().group; }
TemplateEntry& RC::UI::Upgrade_Button() { return Once<UiGroup>().upgradeButton; }
TemplateEntry& RC::UI::UI_Template() { return Once<UiGroup>().uiTemplate; }
TemplateEntry& RC::UI::Upgrade_Value() { return Once<UiGroup>().upgradeValue; }

ResourceGroup& RC::Ranking_System::Group() { return Once<RankingData>().group; }
// The entry sits in the shared settings member, whatever name it was given.
ResourceEntry<fw::RankSettings>& RC::Ranking_System::Default_Rank() { return Once<RankingData>().settings; }

ResourceGroup& RC::Game_Fade_System::Group() { return Once<FadeData>().group; }
ResourceEntry<fw::GameFadeSettings>& RC::Game_Fade_System::Settings() { return Once<FadeData>().settings; }

ResourceGroup& RC::Game_Currency_System::Group() { return Once<CurrencyData>().group; }
ResourceEntry<fw::GameCurrencySettings>& RC::Game_Currency_System::Settings() { return Once<CurrencyData>().settings; }

ResourceGroup& RC::Creative_System::Group() { return Once<CreativeData>().group; }
ResourceGroup& RC::Creative_System::Screenshots_Settings::Group() { return Once<ScreenshotsGroup>().group; }
ResourceEntry<fw::ScreenshotSettings>& RC::Creative_System::Screenshots_Settings::iPhone_X() { return Once<ScreenshotsGroup>().iPhoneX; }
ResourceEntry<fw::ScreenshotSettings>& RC::Creative_System::Screenshots_Settings::iPhone() { return Once<ScreenshotsGroup>().iPhone; }
ResourceEntry<fw::ScreenshotSettings>& RC::Creative_System::Screenshots_Settings::iPad() { return Once<ScreenshotsGroup>().iPad; }

ResourceGroup& RC::Offline_System::Group() { return Once<OfflineData>().group; }
ResourceEntry<fw::OfflineSettings>& RC::Offline_System::Settings() { return Once<OfflineData>().settings; }

ResourceGroup& RC::Advertising_System::Group() { return Once<AdvertisingData>().group; }
ResourceEntry<fw::AdvertisingSettings>& RC::Advertising_System::Settings() { return Once<AdvertisingData>().settings; }

ResourceGroup& RC::Pooling_System::Group() { return Once<PoolingData>().group; }
ResourceEntry<fw::PoolingSettings>& RC::Pooling_System::Settings() { return Once<PoolingData>().settings; }

ResourceGroup& RC::Store_Review_System::Group() { return Once<StoreReviewData>().group; }
ResourceEntry<fw::StoreReviewSettings>& RC::Store_Review_System::Settings() { return Once<StoreReviewData>().settings; }

}  // namespace ec::catalogs
