// The resource paths of the framework's settings assets and template objects.
#pragma once
#include <string_view>

namespace ec::fw {

// The members are compile-time constants and implicitly inline, so many source files can include
// them without duplicate definitions. Each view points at a string literal, so it stays valid for
// the whole process and its data() is null-terminated. The text itself is the lookup key: a change
// in spelling or spacing names a different resource, so path and asset have to change together.
struct FenworkResourcesPaths {
    static constexpr std::string_view FenworkSettings = "Fenwork Settings";
    static constexpr std::string_view PoolingSettings = "Pooling System/Settings";
    static constexpr std::string_view StoreReviewSettings = "Store Review System/Settings";
    static constexpr std::string_view GameCurrencySettings = "Game Currency System/Settings";
    static constexpr std::string_view SocialSettings = "Social System/Settings";
    static constexpr std::string_view OfflineSettings = "Offline System/Settings";
    static constexpr std::string_view AdvertisingSettings = "Advertising System/Settings";
    static constexpr std::string_view GameFadeSettings = "Game Fade System/Settings";
    static constexpr std::string_view Ranks = "Ranking System";
    static constexpr std::string_view ScreenshotsSettings = "Creative System/Screenshots Settings";
    static constexpr std::string_view InterfaceTemplate = "UI/UI Template";
    static constexpr std::string_view UpgradeButtonTemplate = "UI/Upgrade Button";
    static constexpr std::string_view AppMetricaTemplate = "AppMetrica";
};

}  // namespace ec::fw
