// One HTTP POST of a batch of rows to ClickHouse, on the desktop through
// libcurl: gzip-compressed body, TLS verified (peer and host), no redirects
// followed, http and https only, connect and whole-request timeouts, and an
// abort the caller can pull at any moment (the end of a run, the player
// turning uploading off). Nothing here logs; the error text it returns names
// the endpoint without its user, password or query.
// Blocking: called from the uploader's worker thread only.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace ec::platform {

struct UploadSettings;

struct PostResult {
    bool accepted = false;  // the server answered 2xx
    long status = 0;        // HTTP status, 0 when none came
    std::string error;      // why it was not accepted, or empty
};

#ifndef __EMSCRIPTEN__
class HttpPost {
public:
    explicit HttpPost(const UploadSettings& settings);
    ~HttpPost();
    HttpPost(const HttpPost&) = delete;
    HttpPost& operator=(const HttpPost&) = delete;

    // Sends `body` (JSONEachRow lines). `timeoutSeconds` bounds this request;
    // `abort` is polled while it runs and ends it when true.
    PostResult Send(const std::string& body, double timeoutSeconds, const std::function<bool()>& abort);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// gzip (RFC 1952) of `data`; empty on failure.
std::string Gzip(const std::string& data);
#endif

// The URL of the INSERT: the endpoint with ClickHouse's query parameters.
std::string InsertUrl(const UploadSettings& settings);

}  // namespace ec::platform
