/*
 * Fills the advertising settings from their data fields, following a reference to the separate ad
 * units asset.
 */
#include "framework/services/advertising/AdvertisingSettings.h"

#include "framework/services/common/AssetReference.h"

namespace ec::fw {

void AdvertisingSettings::Read(Fields& f) {
    f("useAdvertisingSystem", useAdvertisingSystem);
    f("appId", appId);
    // A missing field or an empty string leaves adUnitsSettings unchanged; any other value goes to
    // ReadAssetReference.
    if (const nlohmann::json* it = f.Find("adUnitsSettings"); it && !(it->is_string() && it->get<std::string>().empty()))
        adUnitsSettings = ReadAssetReference<AdUnitsSettings>(f, *it, "adUnitsSettings", &MakeAsset<AdUnitsSettings>);
    f("firstInterstitialShowDelay", firstInterstitialShowDelay);
    f("interstitialShowCooldown", interstitialShowCooldown);
    f("adLoadDelay", adLoadDelay);
}

}  // namespace ec::fw
