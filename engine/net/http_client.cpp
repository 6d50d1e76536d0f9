/*
 * Runs HTTP transfers on one libcurl multi handle and turns each result into the final state of a
 * WebRequest. get() prepares an easy handle and adds it to the multi handle; poll() moves the
 * transfers forward, onBody() collects their bodies, and completed ones pass through release()
 * before finish(). running_ holds a reference to each request in flight, so a request survives
 * even when its caller drops it. libcurl keeps raw pointers into the request, so the easy handle
 * must be cleaned up before finish() frees the error buffer.
 */
#include "engine/net/http_client.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string_view>

#include "engine/base/log.hpp"
#include "engine/net/internal/curl_api.hpp"

namespace eng::net {
namespace {

using internal::CurlApi;
using internal::curlApi;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    // The size check above keeps std::equal from reading past the end of text. The casts are
    // needed because tolower is undefined for negative char values.
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

bool hasWebScheme(std::string_view url) {
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

std::string tooLargeText(std::size_t limit) {
    return "response larger than " + std::to_string(limit) + " bytes";
}

long clampedMillis(std::chrono::milliseconds value) {
    // 0 would mean "no limit" (or curl's default) to libcurl; a request
    // always has a bound.
    return static_cast<long>(std::max<std::chrono::milliseconds::rep>(value.count(), 1));
}

CURLM* asMulti(void* handle) {
    return static_cast<CURLM*>(handle);
}
CURL* asEasy(void* handle) {
    return static_cast<CURL*>(handle);
}

}  // namespace

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    cancelAll();
    // The easy handles must leave the multi handle before it is destroyed, so cancelAll() has to
    // come first.
    if (multi_ != nullptr) curlApi()->multi_cleanup(asMulti(multi_));
}

bool HttpClient::ready(std::string& why) {
    // A non-null multi_ also proves that libcurl loaded, which is why the other methods
    // dereference curlApi() without a check once a request has been started.
    if (multi_ != nullptr) return true;
    const CurlApi* curl = curlApi(&why);
    if (curl == nullptr) return false;
    multi_ = curl->multi_init();
    if (multi_ == nullptr) why = "libcurl multi handle could not be created";
    return multi_ != nullptr;
}

std::size_t HttpClient::onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& request = *static_cast<WebRequest*>(user);
    const std::size_t n = size * count;
    // Testing n first keeps the unsigned subtraction from wrapping. With a limit of 100 and 90
    // bytes stored, a chunk of 20 is refused because 90 > 80, while a chunk of 10 still fits.
    if (n > request.maxBytes_ || request.body_.size() > request.maxBytes_ - n) {
        request.tooLarge_ = true;
        return 0;  // anything but n makes libcurl abort with CURLE_WRITE_ERROR
    }
    request.body_.append(data, n);
    return n;
}

std::shared_ptr<WebRequest> HttpClient::get(std::string url, RequestOptions options) {
    auto request = std::make_shared<WebRequest>(std::move(url));
    if (!hasWebScheme(request->url())) {
        request->finish(false, 0, "unsupported scheme", false);
        return request;
    }
    std::string why;
    if (!ready(why)) {
        // The log gets this message once per client, but each refused request still carries the
        // reason in its own error.
        if (!warned_) log::warningf("Web requests are off: {}", why);
        warned_ = true;
        request->finish(false, 0, why, false);
        return request;
    }
    const CurlApi& curl = *curlApi();
    CURL* easy = curl.easy_init();
    if (easy == nullptr) {
        request->finish(false, 0, "request could not be created", false);
        return request;
    }
    request->maxBytes_ = options.maxResponseBytes;
    // libcurl writes into this buffer without copying it, so the vector must not be resized or
    // freed while the easy handle exists.
    request->curlError_.assign(CURL_ERROR_SIZE, '\0');

    curl.easy_setopt(easy, CURLOPT_URL, request->url().c_str());
    // poll() gets only the easy handle back from libcurl and uses this pointer to find the request
    // it belongs to.
    curl.easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, request->curlError_.data());
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClient::onBody);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, clampedMillis(options.connectTimeout));
    curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, clampedMillis(options.totalTimeout));
    // Name lookups run on a thread of libcurl's own. A request that ends while
    // its lookup still runs (a time-out, cancel(), the client going) would
    // otherwise make libcurl wait for that thread inside poll() or cancel(),
    // holding up the frame for as long as the system resolver takes, time-outs
    // or not. With this libcurl leaves the lookup to finish on its own.
#if LIBCURL_VERSION_NUM >= 0x075700
    curl.easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#else
#error "libcurl 7.87 or newer is needed: older ones wait for a running name lookup on the frame thread"
#endif
    // Zero would mean "no limit" to libcurl, so the option is left unset then; onBody() still
    // refuses the first non-empty chunk.
    if (options.maxResponseBytes > 0) {
        // Rejects a response whose Content-Length is over the limit before any
        // of its body is read.
        curl.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxResponseBytes));
    }
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, options.followRedirects ? 1L : 0L);
    // A negative count is raised to 0 because libcurl takes -1 as unlimited redirects.
    curl.easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(options.maxRedirects, 0)));
    curl.easy_setopt(easy, CURLOPT_USERAGENT, "offroad");

    // Only plain and secure HTTP, for the first address and every redirect.
#if LIBCURL_VERSION_NUM >= 0x075500
    const bool restricted = curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
                            curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
#else
    const bool restricted =
        curl.easy_setopt(easy, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS) == CURLE_OK &&
        curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS) == CURLE_OK;
#endif
    // If the scheme restriction cannot be set, the request is refused instead of being sent
    // without it.
    if (!restricted) {
        curl.easy_cleanup(easy);
        request->finish(false, 0, "unsupported scheme", false);
        return request;
    }

    // Adding the handle only queues the transfer; poll() does the work. On failure the handle is
    // cleaned up here, since easy_ is not yet set and release() would not know of it.
    const CURLMcode added = curl.multi_add_handle(asMulti(multi_), easy);
    if (added != CURLM_OK) {
        curl.easy_cleanup(easy);
        request->finish(false, 0, curl.multi_strerror(added), false);
        return request;
    }
    request->easy_ = easy;
    request->client_ = this;
    running_.emplace(request.get(), request);
    return request;
}

void HttpClient::poll() {
    if (running_.empty()) return;
    const CurlApi& curl = *curlApi();
    int stillRunning = 0;
    const CURLMcode performed = curl.multi_perform(asMulti(multi_), &stillRunning);
    if (performed != CURLM_OK) {
        log::warningf("Web requests could not advance: {}", curl.multi_strerror(performed));
    }

    // Completed transfers are collected even after a failed multi_perform, as messages may already
    // be waiting.
    int queued = 0;
    while (CURLMsg* message = curl.multi_info_read(asMulti(multi_), &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        // The message belongs to libcurl and becomes invalid once its handle is removed, so the
        // handle and result are copied out before release().
        const CURLcode result = message->data.result;

        WebRequest* raw = nullptr;
        curl.easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
        long code = 0;
        curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        if (raw == nullptr) continue;
        WebRequest& request = *raw;
        const int status = static_cast<int>(code);
        // The error buffer holds the more specific text; when libcurl left it blank, the general
        // description of the result code is used.
        const std::string curlText = request.curlError_.empty() || request.curlError_[0] == '\0'
                                         ? std::string(curl.easy_strerror(result))
                                         : std::string(request.curlError_.data());

        // The map may own the last reference to the request. Without keep, erasing the entry would
        // destroy the object that finish() is about to change.
        auto keep = release(request);
        if (result == CURLE_OK) {
            // An HTTP error is still a complete transfer: 204 succeeds with no error text, while
            // 404 fails with "HTTP 404" and keeps its body.
            const bool ok = status >= 200 && status < 300;
            request.finish(ok, status, ok ? std::string() : "HTTP " + std::to_string(status), true);
        } else if (result == CURLE_OPERATION_TIMEDOUT) {
            // CURLE_WRITE_ERROR counts as a size failure only when onBody() set tooLarge_;
            // otherwise it ends in the last branch with libcurl's own text.
            request.finish(false, status, "time-out", false);
        } else if (result == CURLE_FILESIZE_EXCEEDED || (result == CURLE_WRITE_ERROR && request.tooLarge_)) {
            request.finish(false, status, tooLargeText(request.maxBytes_), false);
        } else if (result == CURLE_UNSUPPORTED_PROTOCOL) {
            request.finish(false, status, "unsupported scheme", false);
        } else {
            request.finish(false, status, curlText, false);
        }
    }
}

void HttpClient::cancelAll() {
    // Taking the whole map first leaves the client with nothing pending, and the local copy keeps
    // the requests alive until the loop is done.
    auto running = std::move(running_);
    running_.clear();
    if (running.empty()) return;
    const CurlApi& curl = *curlApi();
    for (auto& [raw, request] : running) {
        curl.multi_remove_handle(asMulti(multi_), asEasy(request->easy_));
        curl.easy_cleanup(asEasy(request->easy_));
        request->easy_ = nullptr;
        request->client_ = nullptr;
        request->finish(false, request->status_, "cancelled", false);
    }
}

std::shared_ptr<WebRequest> HttpClient::release(WebRequest& request) {
    std::shared_ptr<WebRequest> keep;
    if (auto found = running_.find(&request); found != running_.end()) {
        keep = std::move(found->second);
        running_.erase(found);
    }
    // libcurl requires removal from the multi handle before cleanup. Clearing easy_ afterwards
    // makes a second release() harmless to the handle.
    if (request.easy_ != nullptr) {
        const CurlApi& curl = *curlApi();
        curl.multi_remove_handle(asMulti(multi_), asEasy(request.easy_));
        curl.easy_cleanup(asEasy(request.easy_));
        request.easy_ = nullptr;
    }
    request.client_ = nullptr;
    return keep;
}

}  // namespace eng::net
