// The advertising settings asset ("Advertising System/Settings") and the
// ad-unit identifiers it points at ("adUnitsSettings": a resource path such
// as "Advertising System/Ad Units Settings", or the object inline). No ad
// network is connected in this game, so nothing reads these values; they are
// what an ad network would be given (see docs/services.md).
// Idle in this game: no ad network (docs/architecture.md, "Idle in this game").
#pragma once
#include <memory>
#include <string>
#include "engine/scene/Fields.h"

namespace ec::fw {

class AdUnitsSettings {
public:
    void Read(Fields& f) {
        f("bannerAdUnit", bannerAdUnit);
        f("interstitialAdUnit", interstitialAdUnit);
        f("rewardedAdUnit", rewardedAdUnit);
    }
    const std::string& BannerAdUnit() const { return bannerAdUnit; }
    const std::string& InterstitialAdUnit() const { return interstitialAdUnit; }
    const std::string& RewardedAdUnit() const { return rewardedAdUnit; }

private:
    std::string bannerAdUnit;
    std::string interstitialAdUnit;
    std::string rewardedAdUnit;
};

class AdvertisingSettings {
public:
    void Read(Fields& f);

    bool UseAdvertisingSystem() const { return useAdvertisingSystem; }
    const std::string& AppId() const { return appId; }
    const std::shared_ptr<AdUnitsSettings>& UnitsSettings() const { return adUnitsSettings; }
    int FirstInterstitialShowDelay() const { return firstInterstitialShowDelay; }
    int InterstitialShowCooldown() const { return interstitialShowCooldown; }
    float AdLoadDelay() const { return adLoadDelay; }

private:
    bool useAdvertisingSystem = false;
    std::string appId;
    std::shared_ptr<AdUnitsSettings> adUnitsSettings;
    int firstInterstitialShowDelay = 0;
    int interstitialShowCooldown = 0;
    float adLoadDelay = 0.0f;
};

}  // namespace ec::fw
