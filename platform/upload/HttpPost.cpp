/*
 * Turns a batch of rows into one gzip-compressed POST and its outcome into a PostResult; the web
 * build keeps only the building of the INSERT URL. The constructor prepares what stays the same
 * between batches: URL, headers, credentials. Send then compresses the body, sets up the kept curl
 * handle and blocks in curl_easy_perform, which calls KeepAnswer and Progress back with pointers
 * into Impl. Handle, answer and abort pointer are shared by all sends of one object, so calls must
 * not overlap.
 */
#include "platform/upload/HttpPost.h"

#include "platform/upload/UploadSettings.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#include <zlib.h>
#include <mutex>
#include <fmt/format.h>
#endif

namespace ec::platform {

// A fragment is cut first, since parameters added behind '#' would not be part of the query. An
// endpoint ending in "?a=1#x" thus continues "?a=1&query=...", and one without a query gets '?'.
std::string InsertUrl(const UploadSettings& s) {
    std::string url = s.endpoint;
    const auto hash = url.find('#');
    if (hash != std::string::npos) url.resize(hash);
    url += url.find('?') == std::string::npos ? '?' : '&';
    // The table name was checked to be a plain identifier; spaces as %20.
    url += "query=INSERT%20INTO%20" + s.table + "%20FORMAT%20JSONEachRow&input_format_skip_unknown_fields=1";
    return url;
}

#ifndef __EMSCRIPTEN__

std::string Gzip(const std::string& data) {
    z_stream z{};
    // 15 is the largest window; adding 16 makes zlib write a gzip header and trailer instead of
    // its own.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // With deflateBound's worst case as room, a single deflate call can finish the stream; any
    // result but Z_STREAM_END counts as failure.
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return rc == Z_STREAM_END ? out : std::string{};
}

struct HttpPost::Impl {
    CURL* curl = nullptr;
    curl_slist* headers = nullptr;
    std::string url;
    std::string shown;
    std::string user;
    std::string password;
    long connectMs = 5000;
    std::string answer;
    // Borrowed from the caller of Send, and null again once the transfer is over.
    const std::function<bool()>* abort = nullptr;
};

HttpPost::HttpPost(const UploadSettings& s) : impl_(std::make_unique<Impl>()) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    impl_->url = InsertUrl(s);
    impl_->shown = ShownEndpoint(s.endpoint);
    impl_->user = s.user;
    impl_->password = s.password;
    impl_->connectMs = static_cast<long>(s.connectTimeoutSeconds * 1000);
    impl_->headers = curl_slist_append(impl_->headers, "Content-Encoding: gzip");
    impl_->headers = curl_slist_append(impl_->headers, "Content-Type: text/plain; charset=utf-8");
    // An empty value removes the header, so curl does not hold back a larger body waiting for "100
    // Continue".
    impl_->headers = curl_slist_append(impl_->headers, "Expect:");
}

HttpPost::~HttpPost() {
    if (impl_->curl) curl_easy_cleanup(impl_->curl);
    curl_slist_free_all(impl_->headers);
}

namespace {
// Keeps the first 200 bytes for the error text but reports all as taken, because curl fails a
// transfer when the count differs. With 150 held and 100 arriving, 50 are appended and 100
// returned.
std::size_t KeepAnswer(char* data, std::size_t size, std::size_t n, void* into) {
    auto* s = static_cast<std::string*>(into);
    const std::size_t bytes = size * n;
    if (s->size() < 200) s->append(data, std::min<std::size_t>(bytes, 200 - s->size()));
    return bytes;
}
// A non-zero return makes curl stop with CURLE_ABORTED_BY_CALLBACK, which Send words as "stopped".
int Progress(void* impl, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* abort = static_cast<HttpPost::Impl*>(impl)->abort;
    return abort && *abort && (*abort)() ? 1 : 0;
}
}  // namespace

PostResult HttpPost::Send(const std::string& body, double timeoutSeconds, const std::function<bool()>& abort) {
    PostResult result;
    const std::string packed = Gzip(body);
    if (packed.empty() && !body.empty()) {
        result.error = "the batch could not be compressed";
        return result;
    }
    auto& i = *impl_;
    // One handle for the run, so the connection is kept alive between batches.
    if (!i.curl) i.curl = curl_easy_init();
    if (!i.curl) {
        result.error = "libcurl could not start";
        return result;
    }
    CURL* c = i.curl;
    i.answer.clear();
    i.abort = &abort;
    // Reset clears the options but keeps open connections, so every option has to be set again
    // below.
    curl_easy_reset(c);
    curl_easy_setopt(c, CURLOPT_URL, i.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // a worker thread: no SIGALRM for timeouts
    // Connecting gets no longer than the whole request: 5000 ms with a 2 s limit becomes 2000. The
    // floor of 1 matters because curl reads 0 as its default, not as "at once".
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, std::min(i.connectMs, static_cast<long>(timeoutSeconds * 1000))));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(timeoutSeconds * 1000)));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, i.headers);
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // curl does not copy this buffer, so packed must live until perform returns.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, packed.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(packed.size()));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &KeepAnswer);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &i.answer);
    // Without this curl never calls Progress, and abort would go unasked.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &i);
    if (!i.user.empty()) {
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(c, CURLOPT_USERNAME, i.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, i.password.c_str());
    }
    const CURLcode rc = curl_easy_perform(c);
    i.abort = nullptr;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
    if (rc != CURLE_OK) {
        result.error = fmt::format("{}: {}", i.shown, rc == CURLE_ABORTED_BY_CALLBACK ? "stopped" : curl_easy_strerror(rc));
        curl_easy_cleanup(c);  // a broken connection is not reused
        i.curl = nullptr;
        return result;
    }
    // Redirects are not followed, so a 3xx ends up as a refusal too.
    result.accepted = result.status >= 200 && result.status < 300;
    if (!result.accepted) {
        std::string first = i.answer.substr(0, i.answer.find('\n'));
        result.error = fmt::format("{}: HTTP {}{}{}", i.shown, result.status, first.empty() ? "" : ": ", first.substr(0, 160));
    }
    return result;
}

#endif

}  // namespace ec::platform
