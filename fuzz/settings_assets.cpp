// Settings assets: the input is read as each shipped settings type in turn.
#include <string>
#include "engine/anim/AnimatorController.h"
#include "engine/core/JsonParse.h"
#include "engine/scene/Resources.h"
#include "framework/flow/GameFadeSettings.h"
#include "framework/pooling/PoolingSettings.h"
#include "framework/services/advertising/AdvertisingSettings.h"
#include "framework/services/creative/ScreenshotSettings.h"
#include "framework/services/currency/GameCurrencySettings.h"
#include "framework/services/offline/OfflineSettings.h"
#include "framework/services/ranking/RankSettings.h"
#include "framework/services/social/SocialSettings.h"
#include "framework/services/storereview/StoreReviewSettings.h"
#include "framework/services/upgrades/UpgradeSettings.h"
#include "fuzz/FuzzSupport.h"
#include "game/progression/InstrumentEarElementTargetsData.h"
#include "platform/analytics/FacebookSdk.h"
#include "platform/upload/UploadSettings.h"

using namespace ec;

// Reads one document as each type of the pack. The fold over the comma operator runs the reads
// left to right, and the cast to void discards each result, since only the reading matters here.
// The document is passed by const reference, so one parse serves every type.
template <class... T> void ReadAsEach(const nlohmann::json& doc) {
    ((void)Resources::ReadAs<T>(doc, "fuzz.json"), ...);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run();
    std::string error;
    auto doc = ParseJson(fuzz::Text(data, size), error, true);
    // Text that does not parse ends here, so the settings readers only ever receive a parsed
    // document.
    if (!doc) return 0;
    // The document's own "type" is not consulted here: one written as an upgrade is also read as
    // fade, currency and pooling settings, which exercises missing and unexpected fields.
    ReadAsEach<fw::AdUnitsSettings, fw::AdvertisingSettings, fw::ScreenshotSettings, platform::FacebookSettings,
               fw::GameCurrencySettings, fw::GameFadeSettings, game::InstrumentEarElementTargetsData, fw::OfflineSettings,
               fw::PoolingSettings, fw::RankSettings, AnimatorController, fw::SocialSettings, fw::StoreReviewSettings,
               fw::UpgradeSettings, platform::UploadSettings>(*doc);
    return 0;
}
