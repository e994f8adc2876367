// The store-review settings asset ("Store Review System/Settings"): the
// minimal interval in hours between review requests (0: requests disabled;
// kept for a review pop-up, which this game does not have) and the game's
// store link, opened by StoreReviewManager::RequestStoreReviewFromLink.
// Idle in this game: the game never asks for a review (docs/architecture.md, "Idle in this game").
#pragma once
#include <string>
#include "engine/scene/Fields.h"

namespace ec::fw {

class StoreReviewSettings {
public:
    void Read(Fields& f) {
        f("minIntervalInHoursBetweenRequests", minIntervalInHoursBetweenRequests);
        f("appStoreLink", appStoreLink);
    }
    float MinIntervalInHoursBetweenRequests() const { return minIntervalInHoursBetweenRequests; }
    const std::string& AppStoreLink() const { return appStoreLink; }

private:
    float minIntervalInHoursBetweenRequests = 0.0f;
    std::string appStoreLink;
};

}  // namespace ec::fw
