/*
 * Gathers the upload settings from their sources, checks them before use and makes an endpoint fit
 * to be logged. Later sources overwrite earlier ones field by field, and CheckUploadSettings
 * judges the final result.
 */
#include "platform/upload/UploadSettings.h"

#include <cstdlib>
#include <regex>
#include "engine/scene/Resources.h"
#include "engine/scene/Fields.h"

namespace ec::platform {

// The password is not a field here, so the asset cannot supply it. The times have no bounds here;
// CheckUploadSettings tests them.
void UploadSettings::Read(Fields& f) {
    f("endpoint", endpoint);
    f("table", table);
    f("user", user);
    f("batchEvents", batchEvents, 1, 10000);
    f("batchKiB", batchKiB, 1, 16384);
    f("batchSeconds", batchSeconds);
    f("queueLimit", queueLimit, 10, 10000000);
    f("exitFlushSeconds", exitFlushSeconds);
    f("connectTimeoutSeconds", connectTimeoutSeconds);
    f("requestTimeoutSeconds", requestTimeoutSeconds);
    f("retrySeconds", retrySeconds);
    f("retryCapSeconds", retryCapSeconds);
}

UploadSettings LoadUploadSettings(const std::string& endpointOverride) {
    UploadSettings s;
    if (Resources::Exists(kUploadSettingsPath))
        if (auto loaded = Resources::Load<UploadSettings>(kUploadSettingsPath)) s = *loaded;
    const auto env = [](const char* name, std::string& into) {
        // A variable that is set but empty counts as unset, so it cannot blank a value from the
        // asset.
        if (const char* v = std::getenv(name); v && *v) into = v;
    };
    env("EAR_CLINIC_ANALYTICS_ENDPOINT", s.endpoint);
    env("EAR_CLINIC_ANALYTICS_USER", s.user);
    env("EAR_CLINIC_ANALYTICS_PASSWORD", s.password);
    if (!endpointOverride.empty()) s.endpoint = endpointOverride;
    return s;
}

// An empty endpoint fails here too, so a caller for whom empty means "off" must test for that
// first.
std::string CheckUploadSettings(const UploadSettings& s) {
    static const std::regex url(R"(^https?://[^\s/?#]+(/[^\s]*)?$)", std::regex::icase);
    // The table name reaches SQL: only plain identifiers.
    static const std::regex table(R"(^([A-Za-z_][A-Za-z0-9_]*\.)?[A-Za-z_][A-Za-z0-9_]*$)");
    // regex_match needs the whole text to fit.
    if (!std::regex_match(s.endpoint, url)) return "the analytics endpoint should be an http:// or https:// URL";
    if (!std::regex_match(s.table, table)) return "the analytics table should be a name or database.name of letters, digits and _";
    // NaN fails both comparisons and is refused. The upper bound, 1e6 seconds, also keeps later
    // conversions to clock ticks within range.
    const auto positive = [](double v) { return v > 0 && v <= 1e6; };
    if (!positive(s.batchSeconds) || !positive(s.exitFlushSeconds) || !positive(s.connectTimeoutSeconds) ||
        !positive(s.requestTimeoutSeconds) || !positive(s.retrySeconds) || !positive(s.retryCapSeconds))
        return "the analytics upload's times should be seconds above 0";
    return {};
}

std::string ShownEndpoint(const std::string& endpoint) {
    static const std::regex parts(R"(^([A-Za-z]+://)(?:[^@/?#]*@)?([^/?#]*)([^?#]*).*$)");
    std::smatch m;
    // Text that does not fit is replaced as a whole, since it might hold a password. Otherwise
    // user:pw@host:8123/in?x=1 after the scheme is shown as host:8123/in.
    if (!std::regex_match(endpoint, m, parts)) return "(an endpoint)";
    return m[1].str() + m[2].str() + m[3].str();
}

}  // namespace ec::platform
