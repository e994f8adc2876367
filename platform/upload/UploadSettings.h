// How analytics reports leave the device: the settings asset
// "Analytics/Upload Settings" (every field below), then the environment, then
// the command line (--analytics URL; in a page, ?analytics=URL). An empty
// endpoint keeps uploading off and the run exactly as without an uploader.
//
// The password is a credential: only from EAR_CLINIC_ANALYTICS_PASSWORD,
// never from a file of the game, never logged or traced.
#pragma once
#include <cstddef>
#include <string>

namespace ec {
class Fields;
}

namespace ec::platform {

struct UploadSettings {
    std::string endpoint;                  // ClickHouse's HTTP interface, e.g. http://127.0.0.1:8123/
    std::string table = "analytics.events";
    std::string user;                      // empty: no authentication
    std::string password;                  // environment only
    int batchEvents = 100;                 // a batch leaves at this many events,
    int batchKiB = 256;                    // at this many KiB of rows,
    double batchSeconds = 10.0;            // or when its oldest event is this old
    int queueLimit = 10000;                // events kept on the device; beyond it the oldest go
    double exitFlushSeconds = 2.0;         // what the end of a run waits for the network at most
    double connectTimeoutSeconds = 5.0;
    double requestTimeoutSeconds = 20.0;   // a whole request, stalls included
    double retrySeconds = 1.0;             // first back-off after a failure, doubled each time,
    double retryCapSeconds = 300.0;        // up to this; each wait is jittered
    void Read(Fields& f);
};

// The settings asset's path.
inline constexpr const char* kUploadSettingsPath = "Analytics/Upload Settings";

// The asset's settings (defaults when it is missing), then the environment:
// EAR_CLINIC_ANALYTICS_ENDPOINT, EAR_CLINIC_ANALYTICS_USER and
// EAR_CLINIC_ANALYTICS_PASSWORD; then `endpointOverride` when not empty.
UploadSettings LoadUploadSettings(const std::string& endpointOverride);

// Why these settings cannot be used (an endpoint that is not http(s), a
// table name that is not [db.]name), or empty.
std::string CheckUploadSettings(const UploadSettings& s);

// The endpoint as it may be shown: scheme, host, port and path; never the
// user, password or query.
std::string ShownEndpoint(const std::string& endpoint);

}  // namespace ec::platform
