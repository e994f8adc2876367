// The resource catalog: every loadable asset of the project's resource folders
// as a typed member, grouped by folder, in a fixed order. Written out by hand
// in the shape a generator would give it (see docs/catalogs.md for the rule).
//
//   auto data = catalogs::ResourceCatalog::InstrumentEarElementTargetsData().Load();
//   for (auto* e : catalogs::ResourceCatalog::GetContentsRecursive()) ...
//
// The asset types are only declared here, so the catalog depends on no
// system's headers (nor on the game's): include the type's own header where
// an entry is loaded. The packages' own assets of the original project
// (shaders, debug-console templates, font materials, line-breaking tables,
// haptics and tweening settings) do not exist in this engine and are not listed.
#pragma once
#include "catalogs/ResourceGroup.h"

namespace ec::game {
struct InstrumentEarElementTargetsData;
}  // namespace ec::game

namespace ec::fw {
struct GameFadeSettings;
struct PoolingSettings;
class SocialSettings;
class RankSettings;
class GameCurrencySettings;
class ScreenshotSettings;
class OfflineSettings;
class AdvertisingSettings;
class StoreReviewSettings;
}  // namespace ec::fw

namespace ec::catalogs {

class ResourceCatalog : public GroupFacade<ResourceCatalog> {
public:
    static ResourceGroup& Group();

    // "InstrumentEarElementTargetsData"
    static ResourceEntry<game::InstrumentEarElementTargetsData>& InstrumentEarElementTargetsData();

    struct Social_System : GroupFacade<Social_System> {
        static ResourceGroup& Group();
        static ResourceEntry<fw::SocialSettings>& Settings();  // "Social System/Settings"
    };
    struct UI : GroupFacade<UI> {
        static ResourceGroup& Group();
        static TemplateEntry& Upgrade_Button();  // "UI/Upgrade Button"
        static TemplateEntry& UI_Template();     // "UI/UI Template"
        static TemplateEntry& Upgrade_Value();   // "UI/Upgrade Value"
    };
    struct Ranking_System : GroupFacade<Ranking_System> {
        static ResourceGroup& Group();
        static ResourceEntry<fw::RankSettings>& Default_Rank();  // "Ranking System/Default Rank"
    };
    struct Game_Fade_System : GroupFacade<Game_Fade_System> {
        static ResourceGroup& Group();
        static ResourceEntry<fw::GameFadeSettings>& Settings();  // "Game Fade System/Settings"
    };
    struct Game_Currency_System : GroupFacade<Game_Currency_System> {
        static ResourceGroup& Group();
        static ResourceEntry<fw::GameCurrencySettings>& Settings();  // "Game Currency System/Settings"
    };
    struct Creative_System : GroupFacade<Creative_System> {
        static ResourceGroup& Group();
        struct Screenshots_Settings : GroupFacade<Screenshots_Settings> {
            static ResourceGroup& Group();
            static ResourceEntry<fw::ScreenshotSettings>& iPhone_X();  // "Creative System/Screenshots Settings/iPhone X"
            static ResourceEntry<fw::ScreenshotSettings>& iPhone();    // ".../iPhone"
            static ResourceEntry<fw::ScreenshotSettings>& iPad();      // ".../iPad"
        };
    };
    struct Offline_System : GroupFacade<Offline_System> {
        static ResourceGroup& Group();
        static ResourceEntry<fw::OfflineSettings>& Settings();  // "Offline System/Settings"
    };
    struct Advertising_System : GroupFacade<Advertising_System> {
        static ResourceGroup& Group();
        static ResourceEntry<fw::AdvertisingSettings>& Settings();  // "Advertising System/Settings"
    };
    struct Pooling_System : GroupFacade<Pooling_System> {
        static ResourceGroup& Group();
        static ResourceEntry<fw::PoolingSettings>& Settings();  // "Pooling System/Settings"
    };
    struct Store_Review_System : GroupFacade<Store_Review_System> {
        static ResourceGroup& Group();
        static ResourceEntry<fw::StoreReviewSettings>& Settings();  // "Store Review System/Settings"
    };
};

}  // namespace ec::catalogs
