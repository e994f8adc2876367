// Uploads the analytics layers' reports to the studio's ClickHouse, behind
// their local JSONL files (which stay as they are). Off unless an endpoint is
// configured (UploadSettings); off, nothing here runs, opens or traces.
//
// On: every report becomes one row (event id, install id, session, sequence,
// time, version, platform, service, name, params as JSON text). Report()
// only hands the row over: on the desktop a worker thread writes it to the
// queue file (UploadQueue), batches rows by count, bytes and age, gzips and
// POSTs them (HttpPost), and deletes them only once the server accepted
// their batch. A failure backs off exponentially with jitter, up to a cap.
// In a page the same steps run on the main thread between frames, and the
// page's fetch (web/analytics.js) sends. No frame waits on the network.
//
// SendNow() sends what is queued at once (outside a back-off). Stop() (the
// end of a run) sends as far as exitFlushSeconds allow; what did not go stays
// queued for the next run. Flush() (the app or page hidden) is a SendNow on
// the desktop, whose worker goes on in the background, and in a page sends
// everything queued with keepalive requests, which outlive a closed tab.
// SetAllowed(false) (the player's choice) stops uploading at once and empties
// the queue. Lines for the log met by the worker are written by the next
// call on the main thread. Main thread only.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <nlohmann/json.hpp>

namespace ec::platform {

class Uploader {
public:
    // Reads the settings (see UploadSettings) and, with an endpoint, opens
    // the queue in `dataDir`/analytics and starts. No folder: stays off.
    static void Start(const std::filesystem::path& dataDir, const std::string& endpointOverride, bool allowed);
    static bool Active();

    // One line of an analytics layer's report file ({"name","params"} or
    // {"op",...}); "flush" lines are the layers' own mechanics and not sent.
    static void Report(std::string_view service, const nlohmann::ordered_json& line);
    static void SendNow();
    static void Flush();
    static void SetAllowed(bool allowed);
    static void Stop();

    struct Counts {
        std::uint64_t delivered = 0;  // rows the server accepted this run
        std::uint64_t failures = 0;   // failed requests this run
        std::size_t queued = 0;       // rows in the queue file at the last look
    };
    static Counts Stats();
};

}  // namespace ec::platform
